#include "viewmodels/shell/syncstatusline.h"

#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"

namespace vellora::SyncStatusLine {

namespace {

bool BothSet(const IVelloraSettingsService& settings)
{
    return IsSet(settings.LastLocalDataChange()) && IsSet(settings.LastSyncDate());
}

// Compared by ticks alone: the stored dates may differ in kind.
bool ChangedSinceSync(const IVelloraSettingsService& settings)
{
    return settings.LastSyncDate().Ticks() < settings.LastLocalDataChange().Ticks();
}

} // namespace

bool IsSet(const DateTime& date)
{
    return date.Ticks() != DateTime::MinValue().Ticks();
}

QString Text(bool isSyncInProgress, const IVelloraSettingsService& settings)
{
    if (isSyncInProgress) {
        return Resources::AutoSyncIsRunningText();
    }
    if (!settings.IsAutoSyncActive() || !BothSet(settings)) {
        return QString();
    }
    return ChangedSinceSync(settings) ? Resources::AutoSyncDataChangedText()
                                      : Resources::AutoSyncDataIsUptoDateText();
}

QString TextColor(const IVelloraSettingsService& settings)
{
    if (!BothSet(settings)) {
        return QStringLiteral("#FFFFFF");
    }
    return ChangedSinceSync(settings) ? QStringLiteral("#FF8B00") : QStringLiteral("#018c01");
}

QString LastSyncText(const IVelloraSettingsService& settings)
{
    const DateTime lastSync = settings.LastSyncDate();
    if (!IsSet(lastSync)) {
        return QString();
    }
    // The same fixed text in both languages: the line has always read so.
    return QStringLiteral("Letzte Synchronisierung:\n") + Resources::FormatArgument(lastSync.ToLocalTime());
}

} // namespace vellora::SyncStatusLine
