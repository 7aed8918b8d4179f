/*
 * Decides when local changes are uploaded: on a timer, on demand and when the window closes. All
 * three ways first check for a newer online backup and then go through PerformAutoSyncUpload,
 * which compares the last sync with the last local change. The service can be destroyed while a
 * coroutine is suspended, so a QPointer is tested after an await before any member is used again.
 * Activate and Deactivate end by emitting UpdateAutoSync.
 */
#include "autosyncservice.h"

#include "contracts/ibackupservice.h"
#include "contracts/ilogger.h"
#include "contracts/isyncdialogs.h"
#include "contracts/isyncservice.h"
#include "contracts/isyncstate.h"
#include "contracts/itoastservice.h"
#include "contracts/ivellorasettingsservice.h"

#include "localization/resources.h"

#include <QPointer>

#include <qcoro/qcorotimer.h>

using namespace Qt::StringLiterals;

namespace vellora {

AutoSyncService::AutoSyncService(AutoSyncServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{}

AutoSyncService::~AutoSyncService() = default;

QCoro::Task<void> AutoSyncService::Activate()
{
    QPointer<AutoSyncService> self(this);
    if (m_services.settings.IsAutoSyncActive()) {
        ISyncService& sync = m_services.sync;
        QCoro::Task<bool> checking = sync.LoadSignInState(sync.GetSelectedCloudProvider(), LoginCause::Sync);
        const bool signedIn = co_await std::move(checking);
        if (!self) {
            co_return;
        }
        // Switched off while the sign-in was checked: no timer runs after a Deactivate.
        if (signedIn && m_services.settings.IsAutoSyncActive()) {
            // The first sync runs at once instead of one Interval later. The timer is created on
            // the first activation and used again by later ones.
            AutoSyncTimer_Tick();
            if (!m_timer) {
                m_timer = m_services.makeTimer();
            }
            m_timer->Start(Interval, [this] { AutoSyncTimer_Tick(); });
        }
    }
    // Also reached when automatic sync is off or the sign-in failed, so listeners hear of every
    // attempt that the service outlives.
    PublishAutoSyncChange();
}

void AutoSyncService::AutoSyncTimer_Tick()
{
    // A tick that falls into a running sync is dropped, not queued.
    if (m_services.state.IsSyncInProgress()) {
        return;
    }
    // Not awaited: the next tick looks at the sync state again.
    PerformAutoSync();
}

QCoro::Task<void> AutoSyncService::PerformAutoSync()
{
    QPointer<AutoSyncService> self(this);
    QCoro::Task<void> checking = m_services.sync.CheckForNewerOnlineBackup();
    co_await std::move(checking);
    if (!self) {
        co_return;
    }
    QCoro::Task<void> uploading = PerformAutoSyncUpload(false, false);
    co_await std::move(uploading);
}

QCoro::Task<void> AutoSyncService::PerformAutoSyncUpload(bool ignoreQuietPeriod, bool interactive)
{
    const DateTime now = DateTime::UtcNow();
    const DateTime lastChange = m_services.settings.LastLocalDataChange();
    // Equal times count as uploaded; only a change later than the last sync goes on.
    if (m_services.settings.LastSyncDate() >= lastChange) {
        co_return;
    }
    // The wait is measured from the latest change, so further changes extend it. With a quiet
    // period of 60 seconds, a change at 10:00:00 would hold the upload back up to and including
    // 10:01:00.
    if (!ignoreQuietPeriod && lastChange.Add(TimeSpan::FromSeconds(QuietPeriod.count())) >= now) {
        co_return;
    }
    ISyncService& sync = m_services.sync;
    QCoro::Task<bool> uploading = sync.Upload(sync.GetSelectedCloudProvider(), interactive);
    // The result is dropped. Whether changes are still waiting is read from the two dates, here on
    // the next call and in EnsureAutoSyncUploadOnClose.
    co_await std::move(uploading);
}

QCoro::Task<void> AutoSyncService::ForceAutoSync()
{
    if (!m_services.settings.IsAutoSyncActive()) {
        co_return;
    }
    QPointer<AutoSyncService> self(this);
    QCoro::Task<void> checking = m_services.sync.CheckForNewerOnlineBackup();
    co_await std::move(checking);
    if (!self) {
        co_return;
    }
    // The teacher asked for it: the quiet period, which keeps the timer from uploading in the
    // middle of typing, does not hold the upload back.
    QCoro::Task<void> uploading = PerformAutoSyncUpload(true, true);
    co_await std::move(uploading);
}

// Takes one of two ways. With automatic sync on and no sync running, it uploads and returns;
// otherwise it starts no upload and just waits for a running sync to end.
QCoro::Task<void> AutoSyncService::EnsureAutoSyncUploadOnClose(bool ignoreQuietPeriod)
{
    QPointer<AutoSyncService> self(this);
    if (m_services.settings.IsAutoSyncActive() && !m_services.state.IsSyncInProgress()) {
        QCoro::Task<void> checking = m_services.sync.CheckForNewerOnlineBackup();
        co_await std::move(checking);
        if (!self) {
            co_return;
        }
        // Read after the check and before the upload, so that the warning below speaks of changes
        // that were waiting then and still are.
        const bool pending = m_services.settings.LastSyncDate() < m_services.settings.LastLocalDataChange();
        QCoro::Task<void> uploading = PerformAutoSyncUpload(ignoreQuietPeriod, true);
        co_await std::move(uploading);
        if (self && pending &&
            m_services.settings.LastSyncDate() < m_services.settings.LastLocalDataChange() &&
            m_services.logger != nullptr) {
            m_services.logger->Warning(u"The changes were not uploaded before the window closed"_s);
        }
        co_return;
    }
    // Stays -1 until this call has opened a dialog itself; only that one is closed at the end.
    int dialog = -1;
    // self comes first because the state is reached through this object, which may be gone after
    // the sleep. While another dialog is open, each round tries again to show the notice.
    while (self && m_services.state.IsSyncInProgress()) {
        if (dialog < 0 && m_services.dialogs.OpenDialogCount() == 0) {
            dialog = m_services.backup.ShowSyncInProgressDialog();
        }
        co_await QCoro::sleepFor(m_closeWaitStep);
    }
    if (self && dialog >= 0) {
        m_services.backup.CloseSyncInProgressDialog(dialog);
    }
}

void AutoSyncService::TellUploadMissedAtClose()
{
    // With automatic sync on, closing uploads every change at once, quiet period or not: changes
    // still not uploaded at the next start were missed by it (the upload failed, or the window
    // or the program ended before it was done).
    const IVelloraSettingsService& settings = m_services.settings;
    if (settings.IsAutoSyncActive() && settings.LastSyncDate() < settings.LastLocalDataChange()) {
        m_services.toast.Show(Resources::AutomaticSync(), Resources::AutomaticSyncMissedAtClose(),
                              ToastDuration::Long);
    }
}

void AutoSyncService::Deactivate()
{
    // Read before the setting is cleared, otherwise the message would never show. Clearing the
    // setting also keeps an Activate that is still checking the sign-in from starting the timer.
    // An upload already running is not stopped.
    const bool wasActive = m_services.settings.IsAutoSyncActive();
    m_services.settings.SetIsAutoSyncActive(false);
    m_services.settings.SetIsAutoSyncSetup(false);
    if (m_timer) {
        m_timer->Stop();
    }
    if (wasActive) {
        m_services.toast.Show(Resources::AutomaticSyncDisabled(), ToastDuration::Long);
    }
    PublishAutoSyncChange();
}

void AutoSyncService::PublishAutoSyncChange()
{
    Q_EMIT UpdateAutoSync();
}

} // namespace vellora
