#pragma once

#include "contracts/iemailservice.h"
#include "contracts/ilauncherservice.h"

#include <QUrl>

namespace vellora {

// Opens a new mail in the system's mail program through a "mailto:" URI.
class LauncherEmailService : public IEmailService
{
public:
    explicit LauncherEmailService(ILauncherService& launcher);

    QCoro::Task<void> Send(QString address, QString subject) override;
    QCoro::Task<void> Send(QString address) override;
    // The desktop's mail URIs carry no attachments: raises NotImplementedError.
    QCoro::Task<void> Send(QString subject, QString body,
                           std::vector<IStorageFileWrapper*> attachments) override;
    QCoro::Task<void> Send(QStringList addresses) override;

    // "mailto:" + address, and "?subject=" + subject when one is given.
    static QUrl MailUri(const QString& address, const QString& subject = QString());
    // "mailto:?bcc=" + the distinct addresses, first occurrence first, joined by ";".
    static QUrl BlindCopyUri(const QStringList& addresses);

private:
    ILauncherService& m_launcher;
};

} // namespace vellora
