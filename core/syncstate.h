#pragma once

#include "contracts/isyncstate.h"

#include <QObject>

namespace vellora {

class IMessageBoxService;
class INavigationService;
class IVelloraSettingsService;

// The sync and sign-in state. Changes are announced by the signals, which stand for the messages
// the views listen to; they are sent on the caller's thread, synchronously.
class SyncState final : public QObject, public ISyncState
{
    Q_OBJECT

public:
    SyncState(INavigationService& navigation, IMessageBoxService& messageBox,
              IVelloraSettingsService& settings, QObject* parent = nullptr);

    QString SyncStep() const override { return m_syncStep; }
    void SetSyncStep(const QString& value) override { m_syncStep = value; }
    bool IsSyncInProgress() const override { return m_isSyncInProgress; }
    void SetIsSyncInProgress(bool value) override { m_isSyncInProgress = value; }
    bool IsSignedInChecking() const override { return m_isSignedInChecking; }
    void SetIsSignedInChecking(bool value) override { m_isSignedInChecking = value; }
    bool IsSignedIn() const override { return m_isSignedIn; }
    void SetIsSignedIn(bool value) override { m_isSignedIn = value; }

    QCoro::Task<void> StartSync() override;
    void FinishSync() override;
    QCoro::Task<void> StartSignIn(LoginCause cause) override;
    void FinishSignIn(LoginCause cause) override;
    QCoro::Task<void> SignInFailed(QString message) override;
    void SignInFailedSilent() override;
    void LocalDataChanged() override;
    QCoro::Task<void> FileRestore() override;
    QCoro::Task<void> DecryptionFailed() override;
    void PublishSyncChange() override;
    void PublishSignInChange(LoginCause cause) override;

Q_SIGNALS:
    // UpdateSyncStatusMessage: the step, the run flag or the last local change was published.
    void UpdateSyncStatus();
    // UpdateSignInStatusMessage: a sign-in started or ended, or a provider signed in.
    void UpdateSignInStatus(int loginCause);
    // SyncFinishedMessage: a data file was restored.
    void SyncFinished();
    // UpdateScheduleMessage: the schedule must read its data again.
    void UpdateSchedule();
    // The sign-in slot became free.
    void SignInReleased();

private:
    INavigationService& m_navigation;
    IMessageBoxService& m_messageBox;
    IVelloraSettingsService& m_settings;
    QString m_syncStep;
    bool m_isSyncInProgress = false;
    int m_runningSyncs = 0;
    bool m_isSignedInChecking = false;
    bool m_isSignedIn = false;
    bool m_signInRunning = false;
};

} // namespace vellora
