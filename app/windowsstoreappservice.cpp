/*
 * Builds the review link from the product id kept since construction and awaits the launcher with
 * it.
 */
#include "windowsstoreappservice.h"

#include "uriencoding.h"

namespace vellora {

WindowsStoreAppService::WindowsStoreAppService(ILauncherService& launcher, QString productId)
    : m_launcher(launcher)
    , m_productId(std::move(productId))
{}

QUrl WindowsStoreAppService::ReviewUri() const
{
    // Only the id is encoded, before joining, so the link's own "?" and "=" stay intact.
    return UriEncoding::Make("ms-windows-store://review/?ProductId=" + UriEncoding::Encode(m_productId));
}

QCoro::Task<void> WindowsStoreAppService::LaunchReviewPage()
{
    co_await m_launcher.LaunchUriAsync(ReviewUri());
}

} // namespace vellora
