#include "launcheremailservice.h"

#include "uriencoding.h"

#include "contracts/platformerrors.h"

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// An address keeps its "@"; everything that could end it or start a header field is encoded.
QByteArray EncodeAddress(const QString& address)
{
    return UriEncoding::Encode(address.trimmed(), "@");
}

} // namespace

LauncherEmailService::LauncherEmailService(ILauncherService& launcher)
    : m_launcher(launcher)
{}

QUrl LauncherEmailService::MailUri(const QString& address, const QString& subject)
{
    QByteArray uri = "mailto:" + EncodeAddress(address);
    if (!subject.isNull()) {
        uri += "?subject=" + UriEncoding::Encode(subject);
    }
    return UriEncoding::Make(uri);
}

QUrl LauncherEmailService::BlindCopyUri(const QStringList& addresses)
{
    QStringList distinct;
    for (const QString& address : addresses) {
        if (!distinct.contains(address)) {
            distinct.append(address);
        }
    }
    QByteArray uri = "mailto:?bcc=";
    for (qsizetype i = 0; i < distinct.size(); ++i) {
        if (i > 0) {
            uri += ';';
        }
        uri += EncodeAddress(distinct.at(i));
    }
    return UriEncoding::Make(uri);
}

QCoro::Task<void> LauncherEmailService::Send(QString address, QString subject)
{
    const QUrl uri = MailUri(address, subject.isNull() ? u""_s : subject);
    co_await m_launcher.LaunchUriAsync(uri);
}

QCoro::Task<void> LauncherEmailService::Send(QString address)
{
    const QUrl uri = MailUri(address);
    co_await m_launcher.LaunchUriAsync(uri);
}

QCoro::Task<void> LauncherEmailService::Send(QString, QString, std::vector<IStorageFileWrapper*>)
{
    throw NotImplementedError(u"Mails with attachments cannot be opened on the desktop."_s);
    co_return;
}

QCoro::Task<void> LauncherEmailService::Send(QStringList addresses)
{
    co_await m_launcher.LaunchUriAsync(BlindCopyUri(addresses));
}

} // namespace vellora
