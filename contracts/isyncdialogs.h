#pragma once

#include "contracts/webauthenticationresponse.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

// What the WebDAV log-in dialog gives back after its primary button: the entered data and the
// result of the log-in tried with them.
struct WebDavLoginEntry
{
    QString ServerUrl;
    QString UserName;
    QString Password;
    WebDavLoginResult Result{false, QString()};
};

// The dialogs that the sync and backup services show; the user interface implements them.
class ISyncDialogs
{
public:
    virtual ~ISyncDialogs() = default;

    // Shows the sync-in-progress dialog for one run, without waiting for it; the handle closes it.
    virtual int ShowSyncInProgress() = 0;
    // Closes that run's dialog, wherever it lies in the stack; nothing when it is closed already.
    virtual void CloseSyncInProgress(int handle) = 0;
    virtual int OpenDialogCount() const = 0;
    // The chosen index, or -1 when cancelled.
    virtual QCoro::Task<int> ShowSelection(QString title, QString primaryText, QStringList items) = 0;
    // The warning before the deprecated Google sign-in; true on Continue.
    virtual QCoro::Task<bool> ConfirmLegacyGoogleSignIn() = 0;
    // The WebDAV log-in dialog filled with the address and user name; none when cancelled.
    virtual QCoro::Task<std::optional<WebDavLoginEntry>> ShowWebDavLogin(QString serverUrl,
                                                                         QString userName) = 0;
};

} // namespace vellora
