#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

// The purpose of a cloud sign-in, as the setting OAuthLoginCause stores it.
enum class LoginCause
{
    Sync = 0,
    OneNote = 1,
    Calendar = 2
};

// The program-wide state of synchronisation and cloud sign-in, and when local data last changed.
class ISyncState
{
public:
    virtual ~ISyncState() = default;

    // The localized text of the running step; empty at the start of a run and of a sign-in.
    virtual QString SyncStep() const = 0;
    virtual void SetSyncStep(const QString& value) = 0;
    virtual bool IsSyncInProgress() const = 0;
    virtual void SetIsSyncInProgress(bool value) = 0;
    virtual bool IsSignedInChecking() const = 0;
    virtual void SetIsSignedInChecking(bool value) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void SetIsSignedIn(bool value) = 0;

    // A run begins: in progress, no step yet, published. The run's own service ends it with
    // FinishSync; runs are counted, so the end of one never clears the flag of another still going.
    virtual QCoro::Task<void> StartSync() = 0;
    // Ends a run that StartSync began; the flag drops, and is published, when the last run ended.
    virtual void FinishSync() = 0;
    // Waits until no other sign-in runs, then starts this one (checking, signed out, no step).
    virtual QCoro::Task<void> StartSignIn(LoginCause cause) = 0;
    // Ends the sign-in that StartSignIn began and lets the next one start.
    virtual void FinishSignIn(LoginCause cause) = 0;
    // Signs out and shows the message under "Login failed"; completes when the message is closed.
    virtual QCoro::Task<void> SignInFailed(QString message) = 0;
    virtual void SignInFailedSilent() = 0;
    // Local data changed now: stored as the last local change and published.
    virtual void LocalDataChanged() = 0;
    // After a sync file or database backup replaced the local data: the data counts as changed now,
    // the pages are told to reload and only the home page stays open.
    virtual QCoro::Task<void> FileRestore() = 0;
    // After a backup failed to decrypt: the settings open on their sync tab, unless they are shown.
    virtual QCoro::Task<void> DecryptionFailed() = 0;
    virtual void PublishSyncChange() = 0;
    virtual void PublishSignInChange(LoginCause cause) = 0;
};

} // namespace vellora
