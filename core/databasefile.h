#pragma once

#include <QString>

namespace vellora {

class DbConnection;

// The database file in the local folder: its names, and the checks made before the store opens it.
namespace DatabaseFile {

// The file name of the database, without extension.
inline constexpr char16_t FileName[] = u"db";
// The name an earlier edition used; adopted by renaming, never opened under its own name.
inline constexpr char16_t LegacyFileName[] = u"ombrix.sqlite";

struct Prepared
{
    QString path;
    bool isNew = false;
};

// Adopts a legacy file when there is no "db", moves a "db" of 0 bytes aside as "zero_db_" + 11
// random characters, and says whether a new database must be built. Throws IoError when a rename fails.
Prepared Prepare(const QString& localFolder);

// Throws DatabaseFileError when the file is not an SQLite database or is shorter than its header
// says (random bytes, a file cut short), so that nothing writes to it or replaces it.
void CheckIsDatabase(const QString& path);

// Switches a file left in write-ahead-log mode back to the rollback journal the store works with.
void ProtectAgainstWriteAheadLogging(DbConnection& connection);

// count random lower-case letters and digits.
QString RandomName(int count);
// A random file name of 8 characters, a dot and 3 characters.
QString RandomFileName();

} // namespace DatabaseFile

} // namespace vellora
