#pragma once

#include "contracts/ilauncherservice.h"
#include "contracts/istoreappservice.h"

#include <QString>

namespace vellora {

// Opens the program's review page in the store; the product id is a setting of the deployment.
class DesktopStoreAppService : public IStoreAppService
{
public:
    DesktopStoreAppService(ILauncherService& launcher, QString productId);

    QCoro::Task<void> LaunchReviewPage() override;
    // Only with a product id: an empty one names no listing.
    bool IsAvailable() const override { return !m_productId.isEmpty(); }

    QUrl ReviewUri() const;

private:
    ILauncherService& m_launcher;
    QString m_productId;
};

} // namespace vellora
