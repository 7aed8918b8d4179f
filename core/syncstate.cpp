#include "syncstate.h"

#include "common/awaitsignal.h"
#include "contracts/imessageboxservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"

using namespace Qt::StringLiterals;

namespace vellora {

SyncState::SyncState(INavigationService& navigation, IMessageBoxService& messageBox,
                     IVelloraSettingsService& settings, QObject* parent)
    : QObject(parent)
    , m_navigation(navigation)
    , m_messageBox(messageBox)
    , m_settings(settings)
{}

QCoro::Task<void> SyncState::StartSync()
{
    ++m_runningSyncs;
    m_isSyncInProgress = true;
    m_syncStep.clear();
    PublishSyncChange();
    co_return;
}

void SyncState::FinishSync()
{
    if (m_runningSyncs > 0) {
        --m_runningSyncs;
    }
    m_isSyncInProgress = m_runningSyncs > 0;
    PublishSyncChange();
}

QCoro::Task<void> SyncState::StartSignIn(LoginCause cause)
{
    // One sign-in at a time; waiters wake in turn on the same thread, and the first to run takes
    // the slot, so the others wait again.
    while (m_signInRunning) {
        co_await AwaitSignal(this, &SyncState::SignInReleased);
    }
    m_signInRunning = true;
    m_isSignedInChecking = true;
    m_isSignedIn = false;
    m_syncStep.clear();
    PublishSyncChange();
    PublishSignInChange(cause);
}

void SyncState::FinishSignIn(LoginCause cause)
{
    m_signInRunning = false;
    m_isSignedInChecking = false;
    PublishSignInChange(cause);
    Q_EMIT SignInReleased();
}

QCoro::Task<void> SyncState::SignInFailed(QString message)
{
    m_isSignedIn = false;
    QCoro::Task<void> showing = m_messageBox.ShowAsync(std::move(message), Resources::SyncLoginFailed());
    co_await std::move(showing);
}

void SyncState::SignInFailedSilent()
{
    m_isSignedIn = false;
}

void SyncState::LocalDataChanged()
{
    m_settings.SetLastLocalDataChange(DateTime::UtcNow());
    PublishSyncChange();
}

QCoro::Task<void> SyncState::FileRestore()
{
    // The restored data counts as a local change, so the next automatic sync uploads it.
    m_settings.SetLastLocalDataChange(DateTime::UtcNow());
    Q_EMIT SyncFinished();
    Q_EMIT UpdateSchedule();
    // Pages opened before the restore show the old data: only the home page stays. Before the main
    // view is there (a restore that rescues a start) no page shows anything, and the home page
    // comes with the main view.
    if (m_navigation.NavigationStackCount()) {
        QCoro::Task<void> navigating = m_navigation.NavigateTo(u"Views.HomeView"_s, QVariant());
        co_await std::move(navigating);
    }
    PublishSyncChange();
}

QCoro::Task<void> SyncState::DecryptionFailed()
{
    // Without the main view there are no settings to open: the start's rescue, which restored,
    // offers the password itself.
    if (!m_navigation.NavigationStackCount() || m_navigation.IsCurrentPage(u"Views.SettingsView"_s)) {
        co_return;
    }
    // The settings open on their sync tab, where the password can be corrected.
    QCoro::Task<void> navigating =
        m_navigation.InternalNavigate(u"Views.SettingsView"_s, QVariant(u"Views.SyncView"_s));
    co_await std::move(navigating);
}

void SyncState::PublishSyncChange()
{
    Q_EMIT UpdateSyncStatus();
}

void SyncState::PublishSignInChange(LoginCause cause)
{
    Q_EMIT UpdateSignInStatus(static_cast<int>(cause));
}

} // namespace vellora
