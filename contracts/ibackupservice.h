#pragma once

#include "contracts/istoragefilewrapper.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace vellora {

// Sync files (writing, reading, restoring) and restoring database backups.
class IBackupService
{
public:
    virtual ~IBackupService() = default;

    // Writes a complete sync file into the target, or into a new file of the temporary folder
    // when none is given, and answers that file. With report set, an empty result is reported and
    // a success toast shown.
    virtual QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
    CreateSyncFile(bool anonymize, bool report, std::unique_ptr<IStorageFileWrapper> target) = 0;
    // "vellora-sync-yyyyMMdd___" + eleven random characters (+ "_" + the anonymised word) + ".vlsync".
    virtual QString GetSyncFilename(bool anonymize) = 0;

    // Restores a sync file chosen by the user, after asking; true when the data was replaced.
    virtual QCoro::Task<bool> RestoreLocalSyncFile(IStorageFileWrapper& file) = 0;
    // Restores the sync file of that name in the temporary folder; true when the data was replaced.
    // Messages name the file as shownName (the user's file the copy was made of), or as
    // syncFileName when shownName is empty: never a work copy the user has not heard of.
    virtual QCoro::Task<bool> Extract(QString syncFileName, bool confirm, QString shownName = QString()) = 0;

    // Replaces the database by a database backup file, after asking; true when it was replaced.
    virtual QCoro::Task<bool> LoadBackupFile(IStorageFileWrapper* file) = 0;

    // The backup commands of the user. The Load members answer whether the data were replaced.
    // Restores a ".vlsync" or ".vellora" file (exact case) under the sync-in-progress dialog; the
    // caller marks the sync run.
    virtual QCoro::Task<bool> LoadBackupFromFile(IStorageFileWrapper& file) = 0;
    // Restores a backup file the user picks.
    virtual QCoro::Task<bool> LoadBackupFrom() = 0;
    // Restores one of the backups of the backup folder, chosen from a list.
    virtual QCoro::Task<bool> LoadBackup() = 0;
    // Saves a sync file where the user picks; reports its own failures.
    virtual QCoro::Task<void> BackupSyncFileAs(bool anonymize) = 0;
    // Writes a sync file under a readable name and hands it to a new mail, or to other programs.
    virtual QCoro::Task<void> SendSyncFile(bool anonymize) = 0;
    virtual QCoro::Task<void> ShareSyncFile(bool anonymize) = 0;
    // Shows the sync-in-progress dialog without waiting for it; the handle closes it.
    virtual int ShowSyncInProgressDialog() = 0;
    virtual void CloseSyncInProgressDialog(int handle) = 0;
};

} // namespace vellora
