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

    QUrl ReviewUri() const;

private:
    ILauncherService& m_launcher;
    QString m_productId;
};

} // namespace vellora
