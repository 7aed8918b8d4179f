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
};

} // namespace vellora
