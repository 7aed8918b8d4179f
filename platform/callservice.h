#pragma once

#include "contracts/icallservice.h"
#include "contracts/ilauncherservice.h"

namespace vellora {

// Offers a phone call through the program registered for "skype:" addresses.
class CallService : public ICallService
{
public:
    explicit CallService(ILauncherService& launcher);

    QCoro::Task<void> Call(QString phoneNumber, QString displayName) override;

    // "skype:" + the percent-encoded number + "?call".
    static QUrl CallUri(const QString& phoneNumber);

private:
    ILauncherService& m_launcher;
};

} // namespace vellora
