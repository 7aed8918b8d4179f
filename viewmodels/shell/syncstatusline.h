#pragma once

#include "common/datetime.h"

#include <QString>

namespace vellora {

class IVelloraSettingsService;

// The sync line of the navigation pane: what the automatic sync is doing, in which colour, and
// when the data was last synchronised. Read from the settings each time, so the line follows a
// sync that another part of the program finished.
namespace SyncStatusLine {

// "Sync running..." while a sync runs; with automatic sync on and both dates known "Data
// changed..." or "Data up to date"; the empty text otherwise.
QString Text(bool isSyncInProgress, const IVelloraSettingsService& settings);
// White while either date is unknown, orange when data changed after the last sync, else green.
// Neither a running sync nor the automatic-sync switch changes it.
QString TextColor(const IVelloraSettingsService& settings);
// "Letzte Synchronisierung:" and a line break, then the last sync in local time as short date and
// long time; the empty text before the first sync.
QString LastSyncText(const IVelloraSettingsService& settings);

// A stored date counts as unknown while it holds the default value.
bool IsSet(const DateTime& date);

} // namespace SyncStatusLine

} // namespace vellora
