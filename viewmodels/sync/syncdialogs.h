#pragma once

#include "contracts/isyncdialogs.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <set>

namespace vellora {

class IContentDialogService;
class ILogger;
class WebDavLoginViewModel;

// The dialogs of the sync and backup services, in the main window. Runs that overlap share one
// sync-in-progress dialog, which stays while any of them runs and is closed by the last one,
// wherever it lies in the stack of dialogs.
class SyncDialogs final : public ISyncDialogs
{
public:
    // The progress dialog binds the object `progressContext` answers (the sync settings view
    // model), asked for when the dialog is first shown.
    SyncDialogs(IContentDialogService& dialogs, std::function<QObject*()> progressContext,
                ILogger* logger = nullptr);

    // Makes the WebDAV log-in dialog's view model, new for every opening; without it the dialog is
    // not offered and a log-in ends as cancelled.
    void SetWebDavLogin(std::function<std::unique_ptr<WebDavLoginViewModel>()> make)
    {
        m_makeWebDavLogin = std::move(make);
    }

    int ShowSyncInProgress() override;
    void CloseSyncInProgress(int handle) override;
    int OpenDialogCount() const override;
    QCoro::Task<int> ShowSelection(QString title, QString primaryText, QStringList items) override;
    QCoro::Task<bool> ConfirmLegacyGoogleSignIn() override;
    QCoro::Task<std::optional<WebDavLoginEntry>> ShowWebDavLogin(QString serverUrl,
                                                                 QString userName) override;

private:
    QCoro::Task<void> ShowProgress(QPointer<QObject> context);

    IContentDialogService& m_dialogs;
    std::function<QObject*()> m_progressContext;
    ILogger* m_logger;
    std::function<std::unique_ptr<WebDavLoginViewModel>()> m_makeWebDavLogin;
    std::set<int> m_open;
    int m_nextHandle = 0;
    QPointer<QObject> m_shownContext;
    bool m_shown = false;
    // Expires with this object: the progress dialog, not awaited, may end (as cancelled) only as
    // the dialogs go at exit, after this object.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

} // namespace vellora
