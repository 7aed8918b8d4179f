/*
 * Starts a phone call by launching a "skype:" address made from the trimmed number; the display
 * name is not used.
 */
#include "callservice.h"

#include "uriencoding.h"

namespace vellora {

CallService::CallService(ILauncherService& launcher)
    : m_launcher(launcher)
{}

QUrl CallService::CallUri(const QString& phoneNumber)
{
    return UriEncoding::Make("skype:" + UriEncoding::Encode(phoneNumber.trimmed(), "+") + "?call");
}

QCoro::Task<void> CallService::Call(QString phoneNumber, QString)
{
    co_await m_launcher.LaunchUriAsync(CallUri(phoneNumber));
}

} // namespace vellora
