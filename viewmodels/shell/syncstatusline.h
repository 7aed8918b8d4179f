#pragma once

#include "common/datetime.h"

#include <QObject>
#include <QString>

namespace vellora {

class Command;
class IAutoSyncService;
class IDispatcherService;
class IVelloraSettingsService;
class SyncState;

// The sync line of the navigation pane: what the automatic sync is doing, in which colour, and
// when the data was last synchronised, with the button that starts a sync. Read from the settings
// each time, so the line follows a sync that another part of the program finished.
class SyncStatusLine : public QObject
{
    Q_OBJECT

public:
    // Without the automatic sync, a sync cannot be started.
    SyncStatusLine(IVelloraSettingsService& settingsService, SyncState& syncState,
                   IDispatcherService& dispatcherService, IAutoSyncService* autoSyncService,
                   QObject* parent = nullptr);

    bool IsSyncInProgress() const;
    // Automatic sync is switched on and the sync provider is signed in.
    bool IsAutoSyncActive() const;
    QString Text() const { return Text(IsSyncInProgress(), m_settingsService); }
    QString TextColor() const { return TextColor(m_settingsService); }
    QString LastSyncText() const { return LastSyncText(m_settingsService); }
    // Runs while no sync runs.
    Command* StartAutoSyncCommand() const { return m_startAutoSync; }

    // The line follows the settings and the sync state again.
    void Update();

    // "Sync running..." while a sync runs; with automatic sync on and both dates known "Data
    // changed..." or "Data up to date"; the empty text otherwise.
    static QString Text(bool isSyncInProgress, const IVelloraSettingsService& settings);
    // White while either date is unknown, orange when data changed after the last sync, else green.
    // Neither a running sync nor the automatic-sync switch changes it.
    static QString TextColor(const IVelloraSettingsService& settings);
    // "Last sync:" in the program's language and a line break, then the last sync in local time as short date
    // and long time; the empty text before the first sync.
    static QString LastSyncText(const IVelloraSettingsService& settings);
    // A stored date counts as unknown while it holds the default value.
    static bool IsSet(const DateTime& date);

Q_SIGNALS:
    void changed();

private:
    void OnSyncStatus();
    void OnSignInStatus(int loginCause);

    IVelloraSettingsService& m_settingsService;
    SyncState& m_syncState;
    IDispatcherService& m_dispatcherService;
    IAutoSyncService* m_autoSyncService;
    Command* m_startAutoSync = nullptr;
};

} // namespace vellora
