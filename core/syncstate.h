#pragma once

#include "contracts/isyncstate.h"

#include <QObject>

namespace vellora {

class IVelloraSettingsService;

// The sync and sign-in state. Changes are announced by the two signals, which stand for the
// status messages the views listen to; they are sent on the caller's thread, synchronously.
class SyncState final : public QObject, public ISyncState
{
    Q_OBJECT

public:
    explicit SyncState(IVelloraSettingsService& settings, QObject* parent = nullptr);

    QString SyncStep() const override { return m_syncStep; }
    void SetSyncStep(const QString& value) override { m_syncStep = value; }
    bool IsSyncInProgress() const override { return m_isSyncInProgress; }
    void SetIsSyncInProgress(bool value) override { m_isSyncInProgress = value; }
    bool IsSignedInChecking() const override { return m_isSignedInChecking; }
    void SetIsSignedInChecking(bool value) override { m_isSignedInChecking = value; }
    bool IsSignedIn() const override { return m_isSignedIn; }
    void SetIsSignedIn(bool value) override { m_isSignedIn = value; }

    QCoro::Task<void> StartSync() override;
    QCoro::Task<void> StartSignIn(LoginCause cause) override;
    void FinishSignIn(LoginCause cause) override;
    void SignInFailedSilent() override;
    void LocalDataChanged() override;
    void PublishSyncChange() override;
    void PublishSignInChange(LoginCause cause) override;

Q_SIGNALS:
    // UpdateSyncStatusMessage: the step, the run flag or the last local change was published.
    void UpdateSyncStatus();
    // UpdateSignInStatusMessage: a sign-in started or ended, or a provider signed in.
    void UpdateSignInStatus(int loginCause);
    // The sign-in slot became free.
    void SignInReleased();

private:
    IVelloraSettingsService& m_settings;
    QString m_syncStep;
    bool m_isSyncInProgress = false;
    bool m_isSignedInChecking = false;
    bool m_isSignedIn = false;
    bool m_signInRunning = false;
};

} // namespace vellora
