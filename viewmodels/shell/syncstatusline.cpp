/*
 * Works out the sync text, its colour and the time of the last sync from the settings, and offers
 * the command that starts a sync. No result is stored: the signals of SyncState lead to Update,
 * whose changed signal tells listeners to read everything again. The static functions take the
 * settings as a parameter and so work without an instance.
 */
#include "viewmodels/shell/syncstatusline.h"

#include "viewmodels/common/command.h"

#include "contracts/iautosyncservice.h"
#include "contracts/idispatcherservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "core/syncstate.h"
#include "localization/resources.h"

#include <QPointer>

namespace vellora {

namespace {

bool BothSet(const IVelloraSettingsService& settings)
{
    return SyncStatusLine::IsSet(settings.LastLocalDataChange()) &&
           SyncStatusLine::IsSet(settings.LastSyncDate());
}

// Compared by ticks alone: the stored dates may differ in kind.
bool ChangedSinceSync(const IVelloraSettingsService& settings)
{
    // Strictly less, so equal ticks count as up to date: sync 500 with change 500 gives false,
    // with change 501 true.
    return settings.LastSyncDate().Ticks() < settings.LastLocalDataChange().Ticks();
}

} // namespace

SyncStatusLine::SyncStatusLine(IVelloraSettingsService& settingsService, SyncState& syncState,
                               IDispatcherService& dispatcherService, IAutoSyncService* autoSyncService,
                               QObject* parent)
    : QObject(parent)
    , m_settingsService(settingsService)
    , m_syncState(syncState)
    , m_dispatcherService(dispatcherService)
    , m_autoSyncService(autoSyncService)
{
    // Only the condition tests for a missing service; the action dereferences the pointer directly
    // and must not run unless the condition holds.
    m_startAutoSync =
        new Command([this]() { return m_autoSyncService->ForceAutoSync(); },
                    [this] { return m_autoSyncService != nullptr && !m_syncState.IsSyncInProgress(); }, this);
    // The sync services announce from background work as well: the handlers hand over to the GUI thread.
    connect(&syncState, &SyncState::UpdateSyncStatus, this, &SyncStatusLine::OnSyncStatus,
            Qt::DirectConnection);
    connect(&syncState, &SyncState::UpdateSignInStatus, this, &SyncStatusLine::OnSignInStatus,
            Qt::DirectConnection);
}

bool SyncStatusLine::IsSyncInProgress() const
{
    return m_syncState.IsSyncInProgress();
}

bool SyncStatusLine::IsAutoSyncActive() const
{
    // Stricter than Text, which looks at the switch alone: while signed out this is false, yet
    // Text can still name a state.
    return m_settingsService.IsAutoSyncActive() && m_syncState.IsSignedIn();
}

void SyncStatusLine::Update()
{
    Q_EMIT changed();
    // The command's condition depends on the running sync but does not listen to changed, so it is
    // raised separately.
    m_startAutoSync->raiseCanExecuteChanged();
}

void SyncStatusLine::OnSyncStatus()
{
    // Runs on the emitting thread because of the direct connection, so it only queues the update.
    // The line may be destroyed before its turn comes, hence the check inside the queued call.
    QPointer<SyncStatusLine> self(this);
    m_dispatcherService.BeginInvoke([self] {
        if (self) {
            self->Update();
        }
    });
}

void SyncStatusLine::OnSignInStatus(int loginCause)
{
    // Only the sync provider's sign-in decides whether automatic sync is active.
    if (loginCause == static_cast<int>(LoginCause::Sync)) {
        Update();
    }
}

bool SyncStatusLine::IsSet(const DateTime& date)
{
    return date.Ticks() != DateTime::MinValue().Ticks();
}

QString SyncStatusLine::Text(bool isSyncInProgress, const IVelloraSettingsService& settings)
{
    // A running sync wins over everything else, even with automatic sync switched off or no sync
    // date stored yet.
    if (isSyncInProgress) {
        return Resources::AutoSyncIsRunningText();
    }
    if (!settings.IsAutoSyncActive() || !BothSet(settings)) {
        return QString();
    }
    return ChangedSinceSync(settings) ? Resources::AutoSyncDataChangedText()
                                      : Resources::AutoSyncDataIsUptoDateText();
}

QString SyncStatusLine::TextColor(const IVelloraSettingsService& settings)
{
    if (!BothSet(settings)) {
        return QStringLiteral("#FFFFFF");
    }
    return ChangedSinceSync(settings) ? QStringLiteral("#FF8B00") : QStringLiteral("#018c01");
}

QString SyncStatusLine::LastSyncText(const IVelloraSettingsService& settings)
{
    const DateTime lastSync = settings.LastSyncDate();
    if (!IsSet(lastSync)) {
        return QString();
    }
    // Converted for display only; the comparisons above use the ticks as stored.
    return Resources::LastSyncHeading() + u'\n' + Resources::FormatArgument(lastSync.ToLocalTime());
}

} // namespace vellora
