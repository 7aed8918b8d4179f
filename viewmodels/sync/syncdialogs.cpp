/*
 * Opens the dialogs of sync and backup through the content dialog service and turns their results
 * into plain answers. Overlapping runs are tracked as a set of handles: ShowSyncInProgress adds
 * one and opens the progress dialog if none is shown, and CloseSyncInProgress takes one out and
 * finishes the dialog when the set is empty. The other dialogs are coroutines that end with the
 * user's choice.
 */
#include "syncdialogs.h"

#include "webdavloginviewmodel.h"

#include "contracts/ilogger.h"
#include "viewmodels/common/icontentdialogservice.h"

#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"

using namespace Qt::StringLiterals;

namespace vellora {

SyncDialogs::SyncDialogs(IContentDialogService& dialogs, std::function<QObject*()> progressContext,
                         ILogger* logger)
    : m_dialogs(dialogs)
    , m_progressContext(std::move(progressContext))
    , m_logger(logger)
{}

int SyncDialogs::ShowSyncInProgress()
{
    // Handles count up from 1. The handle counts as open even if the dialog fails to show, so the
    // caller closes it the same way in both cases.
    const int handle = ++m_nextHandle;
    m_open.insert(handle);
    if (!m_shown) {
        m_shown = true;
        m_shownContext = m_progressContext ? m_progressContext() : nullptr;
        // Not awaited: the run goes on under the dialog and closes it at its end.
        ShowProgress(m_shownContext);
    }
    return handle;
}

QCoro::Task<void> SyncDialogs::ShowProgress(QPointer<QObject> context)
{
    DialogRequest request(context, Resources::SyncInProgressCaption(), SyncTemplates::SyncInProgressDialog);
    // Escape asks the transfer to stop; the dialog itself goes only with the run.
    request.PreventCancel = true;
    // Taken into the coroutine frame before the wait: afterwards this object may be gone, and then
    // no member can be read to find that out.
    const std::weak_ptr<const bool> alive = m_alive;
    try {
        QCoro::Task<int> showing = m_dialogs.ShowAsync(request);
        co_await std::move(showing);
        if (alive.expired()) {
            co_return;
        }
    } catch (const std::exception& error) {
        // Before the main view is there no dialog can show; the run goes on without one.
        if (m_logger != nullptr) {
            m_logger->Log(LogLevel::Information, error, u"The sync-in-progress dialog could not be shown"_s);
        }
    }
    // Also reached when showing failed, so the next ShowSyncInProgress tries to open the dialog
    // again.
    m_shown = false;
}

void SyncDialogs::CloseSyncInProgress(int handle)
{
    // With handles 1 and 2 open, closing 1 leaves {2} and the dialog stays; closing 2 empties the
    // set and finishes it. An unknown or already closed handle erases nothing and returns here.
    if (m_open.erase(handle) == 0 || !m_open.empty() || !m_shown) {
        return;
    }
    m_dialogs.FinishDialogOf(m_shownContext.data(), 2);
}

int SyncDialogs::OpenDialogCount() const
{
    return m_dialogs.OpenDialogCount();
}

QCoro::Task<int> SyncDialogs::ShowSelection(QString title, QString primaryText, QStringList items)
{
    QCoro::Task<int> choosing =
        m_dialogs.ShowSelectionDialog(std::move(title), std::move(primaryText), std::move(items));
    co_return co_await std::move(choosing);
}

QCoro::Task<bool> SyncDialogs::ConfirmLegacyGoogleSignIn()
{
    QCoro::Task<int> asking = m_dialogs.ShowConfirmationDialog(Resources::GoogleAccountLegacyWarningTitle(),
                                                               Resources::GoogleAccountLegacyWarningText(),
                                                               Resources::Continue(), Resources::Cancel());
    // co_await binds tighter than ==, so the awaited result is compared; anything but 1 counts as
    // a refusal.
    co_return co_await std::move(asking) == 1;
}

QCoro::Task<std::optional<WebDavLoginEntry>> SyncDialogs::ShowWebDavLogin(QString serverUrl, QString userName)
{
    if (!m_makeWebDavLogin) {
        if (m_logger != nullptr) {
            m_logger->Information(u"The WebDAV log-in dialog is not available"_s);
        }
        co_return std::nullopt;
    }
    // The coroutine frame owns the view model, because the request holds only a plain pointer to
    // it and its command, and the entered data are read after the dialog has ended.
    std::unique_ptr<WebDavLoginViewModel> login = m_makeWebDavLogin();
    login->SetServerUrl(serverUrl);
    login->SetUsername(userName);
    DialogRequest request(login.get(), Resources::WebDavAccount(), SyncTemplates::WebDavLogin,
                          Resources::Login(), login->ConfirmWebDavLoginCommand(), Resources::Cancel());
    // The log-in closes its own dialog once it has tried the entered data.
    request.KeepOpenOnPrimary = true;
    QCoro::Task<int> showing = m_dialogs.ShowAsync(request);
    if (co_await std::move(showing) != 1) {
        co_return std::nullopt;
    }
    co_return WebDavLoginEntry{login->ServerUrl(), login->Username(), login->Password(),
                               login->LoginResult()};
}

} // namespace vellora
