#include "launcheremailservice.h"

#include "localfolderwrapper.h"
#include "uriencoding.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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

QCoro::Task<void> LauncherEmailService::Send(QString subject, QString body,
                                             std::vector<IStorageFileWrapper*> attachments)
{
    // The desktop's mail helper opens a new mail with the files attached. Its arguments are handed
    // over as a list, never through a shell, so no name or text can change what runs.
    const QString helper = QStandardPaths::findExecutable(u"xdg-email"_s);
    QStringList arguments{u"--utf8"_s, u"--subject"_s, subject, u"--body"_s, body};
    for (IStorageFileWrapper* file : attachments) {
        arguments << u"--attach"_s << file->Path();
    }
    if (!helper.isEmpty() && QProcess::startDetached(helper, arguments)) {
        co_return;
    }
    // Without it the folder of the files opens, so that they can be attached by hand.
    if (!attachments.empty()) {
        LocalFolderWrapper folder(QFileInfo(attachments.front()->Path()).absolutePath());
        QCoro::Task<bool> opening = m_launcher.LaunchFolderAsync(folder);
        co_await std::move(opening);
    }
}

QCoro::Task<void> LauncherEmailService::Send(QStringList addresses)
{
    co_await m_launcher.LaunchUriAsync(BlindCopyUri(addresses));
}

} // namespace vellora
