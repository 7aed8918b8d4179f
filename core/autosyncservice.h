#pragma once

#include "contracts/iautosyncservice.h"
#include "contracts/idispatchertimer.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace vellora {

class IBackupService;
class ILogger;
class ISyncDialogs;
class ISyncService;
class ISyncState;
class IToastService;
class IVelloraSettingsService;

struct AutoSyncServices
{
    IVelloraSettingsService& settings;
    ISyncService& sync;
    IToastService& toast;
    ISyncState& state;
    IBackupService& backup;
    ISyncDialogs& dialogs;
    // Makes the one timer of the automatic sync, at its first activation.
    std::function<std::unique_ptr<IDispatcherTimer>()> makeTimer;
    ILogger* logger = nullptr;
};

// Uploads the local changes on its own: every 30 seconds, once no change has come for 30 seconds,
// after a look for newer data online. Runs on the GUI thread; a tick that finds a sync running
// does nothing.
class AutoSyncService final : public QObject, public IAutoSyncService
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds Interval{30};
    static constexpr std::chrono::seconds QuietPeriod{30};

    explicit AutoSyncService(AutoSyncServices services, QObject* parent = nullptr);
    ~AutoSyncService() override;

    QCoro::Task<void> Activate() override;
    void Deactivate() override;
    void TellUploadMissedAtClose() override;
    QCoro::Task<void> ForceAutoSync() override;
    QCoro::Task<void> EnsureAutoSyncUploadOnClose(bool ignoreQuietPeriod) override;

    // One tick of the timer.
    void AutoSyncTimer_Tick();
    QCoro::Task<void> PerformAutoSync();
    QCoro::Task<void> PerformAutoSyncUpload(bool ignoreQuietPeriod, bool interactive);
    void PublishAutoSyncChange();
    // How long the close waits between two looks at a running sync.
    void SetCloseWaitStep(std::chrono::milliseconds step) { m_closeWaitStep = step; }

Q_SIGNALS:
    // UpdateAutoSyncMessage: the automatic sync was switched on or off.
    void UpdateAutoSync();

private:
    AutoSyncServices m_services;
    std::unique_ptr<IDispatcherTimer> m_timer;
    std::chrono::milliseconds m_closeWaitStep{1000};
};

} // namespace vellora
