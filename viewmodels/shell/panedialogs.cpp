/*
 * Opens the feedback and release notes dialogs as coroutines, each built by its factory only when
 * it is about to show. Both look at the count of open dialogs first and give up quietly if there
 * is one. The start-up check compares the stored version with the running one, shows the notes
 * through the same path as the button and then stores the running version.
 */
#include "viewmodels/shell/panedialogs.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/shell/programversion.h"

#include "contracts/iapplicationinfoservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"

#include <QPointer>

namespace vellora {

PaneDialogs::PaneDialogs(IContentDialogService& contentDialogService,
                         IApplicationInfoService& applicationInfoService,
                         IVelloraSettingsService& settingsService, Factory feedback, Factory updateHistory,
                         QObject* parent)
    : QObject(parent)
    , m_contentDialogService(contentDialogService)
    , m_applicationInfoService(applicationInfoService)
    , m_settingsService(settingsService)
    , m_feedback(std::move(feedback))
    , m_updateHistory(std::move(updateHistory))
{
    m_showFeedback =
        new Command([this]() { return ShowFeedbackDialog(); }, [this] { return bool(m_feedback); }, this);
    m_showUpdateHistory =
        new Command([this]() { return ShowUpdateHistory(); }, [this] { return bool(m_updateHistory); }, this);
}

QCoro::Task<void> PaneDialogs::CheckForUpdateHistory()
{
    // Never over another dialog: the check then waits for the next start.
    if (m_contentDialogService.OpenDialogCount() > 0) {
        co_return;
    }
    const QString versionText = m_applicationInfoService.GetApplicationVersion();
    const std::optional<ProgramVersion> current = ProgramVersion::Parse(versionText);
    // A version text that does not parse ends the check without touching the setting.
    if (!current) {
        co_return;
    }
    // When the notes are not due, as on a first start or after a downgrade, the block is skipped
    // and the current version is still stored below.
    if (IsUpdateHistoryDue(ProgramVersion::Parse(m_settingsService.SeenUpdateHistoryVersion()), *current)) {
        QPointer<PaneDialogs> self(this);
        QCoro::Task<bool> showing = TryShowUpdateHistory();
        const bool shown = co_await std::move(showing);
        // This object may have been destroyed while the dialog was open, so self is tested before
        // the settings member is used. A result of false leaves the old version stored, and the
        // notes stay due at the next start.
        if (!self || !shown) {
            co_return;
        }
    }
    m_settingsService.SetSeenUpdateHistoryVersion(versionText);
}

QCoro::Task<void> PaneDialogs::ShowFeedbackDialog()
{
    if (!m_feedback || m_contentDialogService.OpenDialogCount() > 0) {
        co_return;
    }
    // The coroutine owns the view model, which therefore lives until the dialog has closed and the
    // wait is over.
    const std::unique_ptr<IDialogViewModel> viewModel = m_feedback();
    DialogRequest request(viewModel->DialogContext(), viewModel->DialogTitle(), SettingsTemplates::Feedback,
                          Resources::Close());
    co_await m_contentDialogService.ShowAsync(request);
}

QCoro::Task<void> PaneDialogs::ShowUpdateHistory()
{
    QCoro::Task<bool> showing = TryShowUpdateHistory();
    co_await std::move(showing);
}

QCoro::Task<bool> PaneDialogs::TryShowUpdateHistory()
{
    // Tested here as well as in the callers' path, since the button reaches this method without
    // the check made at start.
    if (!m_updateHistory || m_contentDialogService.OpenDialogCount() > 0) {
        co_return false;
    }
    const std::unique_ptr<IDialogViewModel> viewModel = m_updateHistory();
    co_await m_contentDialogService.ShowAsync(viewModel->DialogContext(), Resources::UpdateHistory(),
                                              SettingsTemplates::UpdateHistoryDialog, Resources::Close(),
                                              nullptr, false);
    co_return true;
}

} // namespace vellora
