/*
 * Builds the address of the review page from the product id and hands it to the launcher, whose
 * answer is dropped.
 */
#include "desktopstoreappservice.h"

#include "uriencoding.h"

namespace vellora {

DesktopStoreAppService::DesktopStoreAppService(ILauncherService& launcher, QString productId)
    : m_launcher(launcher)
    , m_productId(std::move(productId))
{}

QUrl DesktopStoreAppService::ReviewUri() const
{
    // The id is encoded because it becomes a query value.
    return UriEncoding::Make("ms-windows-store://review/?ProductId=" + UriEncoding::Encode(m_productId));
}

QCoro::Task<void> DesktopStoreAppService::LaunchReviewPage()
{
    co_await m_launcher.LaunchUriAsync(ReviewUri());
}

} // namespace vellora
