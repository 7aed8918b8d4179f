#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace vellora::bench {

// What a run of the sync-file tool did: 0 on success, otherwise the refusal messages shown.
struct SyncFileOutcome
{
    int exitCode = 0;
    QStringList messages;
    // Writing the sync file alone, after the store has opened the database: wall time, and the CPU
    // time of all the process's threads meanwhile.
    double writeMilliseconds = 0;
    double writeCpuMilliseconds = 0;
};

// Writes the sync file of the database at databasePath into outPath, encrypted with the password.
// The database itself is only read: the store works on a copy in a scratch folder.
QCoro::Task<SyncFileOutcome> WriteSyncFile(QString databasePath, QString password, QString outPath);

// Restores the sync file into the database at databasePath (created when missing). The database
// file is replaced only when the restore succeeded; a refused file leaves it byte for byte as it was.
QCoro::Task<SyncFileOutcome> RestoreSyncFile(QString syncFilePath, QString password, QString databasePath);

// One automatic upload of the database to a cloud drive in memory, as the timer starts it: the
// time it took and the longest time the GUI thread could not turn its event loop meanwhile.
struct AutoUploadOutcome
{
    int exitCode = 0;
    QStringList messages;
    double totalMilliseconds = 0;
    double longestStallMilliseconds = 0;
    // The most CPU time the GUI thread spent between two turns of its event loop: its longest step of
    // own work, which waiting for a core on a busy machine does not lengthen.
    double longestStallCpuMilliseconds = 0;
};
QCoro::Task<AutoUploadOutcome> AutoUpload(QString databasePath, QString password);

} // namespace vellora::bench
