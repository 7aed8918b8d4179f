#include "syncstate.h"

#include "contracts/ivellorasettingsservice.h"

#include <qcoro/qcorosignal.h>

namespace vellora {

SyncState::SyncState(IVelloraSettingsService& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{}

QCoro::Task<void> SyncState::StartSync()
{
    m_isSyncInProgress = true;
    m_syncStep.clear();
    PublishSyncChange();
    co_return;
}

QCoro::Task<void> SyncState::StartSignIn(LoginCause cause)
{
    // One sign-in at a time; waiters wake in turn on the same thread, and the first to run takes
    // the slot, so the others wait again.
    while (m_signInRunning) {
        co_await qCoro(this, &SyncState::SignInReleased);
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

void SyncState::SignInFailedSilent()
{
    m_isSignedIn = false;
}

void SyncState::LocalDataChanged()
{
    m_settings.SetLastLocalDataChange(DateTime::UtcNow());
    PublishSyncChange();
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
