#pragma once

#include "common/datetime.h"

#include <QString>

namespace vellora {

class DbConnection;

// The database file in the local folder: its names, and the checks made before the store opens it.
namespace DatabaseFile {

// The file name of the database, without extension.
inline constexpr char16_t FileName[] = u"db";
// The name an earlier edition used; adopted by renaming, never opened under its own name.
inline constexpr char16_t LegacyFileName[] = u"ombrix.sqlite";
// A restore builds the new database under this name beside "db" and renames it over "db" only
// once it is complete, so a crash at any moment leaves either the old or the new database as "db".
inline constexpr char16_t RestoreFileName[] = u"db-restore";
// The sealed keys of the encrypted field values (FieldKeyCache); local, never backed up or synced.
inline constexpr char16_t FieldKeysFileName[] = u"fieldkeys";

struct Prepared
{
    QString path;
    bool isNew = false;
};

// Adopts a legacy file when there is no "db", moves a "db" of 0 bytes aside as "zero_db_" + 11
// random characters, and says whether a new database must be built. Throws IoError when a rename fails.
// Removes what a restore that never finished left beside "db" (the work file and its journal) and
// the work copies of the database that a killed run left ("seccopy_*", "copy_*", "db.XXXXXX").
Prepared Prepare(const QString& localFolder);

// The file Prepare makes the database at path: the earlier edition's file beside it when there is no
// file at path and that one exists, else path itself. The checks before the open read this one.
QString FileToOpen(const QString& path);

// Removes a database file together with its rollback journal; false when either stays.
bool RemoveWithJournal(const QString& path);

// Writes the file's content through to the disk. Throws IoError.
void SyncToDisk(const QString& path);

// Puts from in the place of to in one rename, after from has reached the disk, and makes the rename
// itself durable: at every moment to is either the old or the new file, never missing. Both lie in
// the same folder. Throws IoError; from is then left as it was.
void ReplaceAtomically(const QString& from, const QString& to);

// Copies from into the folder of to under a work name, then puts it in the place of to with
// ReplaceAtomically. Throws IoError and leaves to unchanged when the copy fails.
void CopyOverAtomically(const QString& from, const QString& to);

// Throws DatabaseFileError when the file is not an SQLite database or is shorter than its header
// says (random bytes, a file cut short), so that nothing writes to it or replaces it.
void CheckIsDatabase(const QString& path);

// A commit cut short by a crash leaves a journal beside the file and the file itself half written
// (often shorter than its header says). When such a journal lies beside a file that begins as a
// database, SQLite rolls it back and the result must pass its integrity check; run before
// CheckIsDatabase, which would otherwise refuse the file in the middle of its own transaction.
// Throws DatabaseFileError when the rolled-back file is damaged.
void RecoverInterruptedCommit(const QString& path);

// Reads every page of the database once (SQLite's quick check): a damaged page that no read at
// start meets would otherwise be written over and spread. Throws DatabaseFileError when a page is
// damaged, IoError when the file cannot be read. Blocking: run it off the GUI thread.
void CheckPages(const QString& path);

// Throws DatabaseFileError when the file lacks the tables every version of the program's database
// has (Student, Course): another program's database, which no backup may copy and no script may
// write into. Blocking.
void CheckIsProgramDatabase(const QString& path);

// Copies the database file that cannot be used beside it under "db-damaged-yyyyMMdd-HHmmss" (with
// " (2)" and so on when that name is taken), for the teacher or a helper to look at later; a restore
// over it never takes it away. The copy is made with CopyOverAtomically, so that name only ever
// holds the whole file. Answers the path of the copy. Throws IoError. Blocking.
QString KeepAside(const QString& path, const DateTime& now);

// Switches a file left in write-ahead-log mode back to the rollback journal the store works with.
void ProtectAgainstWriteAheadLogging(DbConnection& connection);

// count random lower-case letters and digits.
QString RandomName(int count);
// A random file name of 8 characters, a dot and 3 characters.
QString RandomFileName();

} // namespace DatabaseFile

} // namespace vellora
