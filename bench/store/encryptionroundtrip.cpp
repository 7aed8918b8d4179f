/*
 * Encrypts and decrypts a store's database and checks each direction against a full dump taken
 * beforehand. RunEncryptionRoundTrip drives it: it dumps the tables and the personal fields in
 * memory, converts, dumps again and passes both dumps to the check for that direction. The checks
 * return a text naming the first difference, or an empty one, and a difference ends the run.
 * PersonalColumns decides which values must change when encrypted. PersonalSchoolYearPath supplies
 * the plain file that benchmarks copy before converting.
 */
#include "encryptionroundtrip.h"

#include "schoolyear.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace vellora::bench {

namespace {

// One stored value with its storage class, so that a text "1" and an integer 1 differ.
struct Cell
{
    int type = SQLITE_NULL;
    QString text;
    // QString treats null and empty text as equal, so it is the type that tells a NULL from an
    // empty text.
    bool operator==(const Cell&) const = default;
};

// table -> row id -> column -> value, of every table of the database.
using Dump = std::map<QString, std::map<qint64, std::map<QString, Cell>>>;

Dump DumpDatabase(DbConnection& connection)
{
    // The names are collected first, so the table queries start only after this one has ended.
    QStringList tables;
    connection.QueryRaw(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"_s,
                        {}, [&](sqlite3_stmt* s) {
                            tables << QString::fromUtf8(
                                reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
                        });
    Dump dump;
    for (const QString& table : tables) {
        // Creates the entry even for a table without rows, so an empty table is still told apart
        // from one that is gone.
        auto& rows = dump[table];
        connection.QueryRaw(u"SELECT rowid, * FROM \"%1\""_s.arg(table), {}, [&](sqlite3_stmt* s) {
            auto& row = rows[sqlite3_column_int64(s, 0)];
            // Column 0 is the rowid that keys the row; the table's own columns start at 1.
            for (int i = 1; i < sqlite3_column_count(s); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                row[QString::fromUtf8(sqlite3_column_name(s, i))] = {sqlite3_column_type(s, i),
                                                                     QString::fromUtf8(text)};
            }
        });
    }
    return dump;
}

QString Where(const QString& table, qint64 row, const QString& column)
{
    return u"%1 row %2 column %3"_s.arg(table).arg(row).arg(column);
}

QString Show(const Cell& cell)
{
    return cell.type == SQLITE_NULL ? u"NULL"_s : u"\"%1\" (type %2)"_s.arg(cell.text).arg(cell.type);
}

QString Flag(DbConnection& connection)
{
    // A missing row gives a text that equals neither "0" nor "1", so both checks fail on it and
    // their message shows why.
    return connection.ExecuteScalar(u"SELECT content FROM Metadata WHERE title = 'is_e'"_s)
        .value_or(QVariant(u"<no row>"_s))
        .toString();
}

// Returns the first difference, or an empty text. Counts grow as values pass, so after a mismatch
// they cover only what was checked before it.
QString CheckEncrypted(DataService& store, const Dump& original, const Dump& encrypted,
                       const IEncryptionService& encryption, const QString& key,
                       std::map<QString, int>& counts)
{
    if (!store.IsEncrypted() || Flag(*store.Connection()) != u"1"_s) {
        return u"\"is_e\" is %1 after encrypting"_s.arg(Flag(*store.Connection()));
    }
    for (const auto& [table, rows] : original) {
        const auto now = encrypted.find(table);
        // The flag's row is added when the database had none.
        const bool flagAdded =
            table == u"Metadata"_s && std::none_of(rows.begin(), rows.end(), [](const auto& row) {
                return row.second.at(u"title"_s).text == u"is_e"_s;
            });
        if (now == encrypted.end() || now->second.size() != rows.size() + (flagAdded ? 1 : 0)) {
            return u"%1 has another number of rows after encrypting"_s.arg(table);
        }
        const auto listed = PersonalColumns().find(table);
        for (const auto& [id, row] : rows) {
            const auto stored = now->second.find(id);
            if (stored == now->second.end()) {
                return u"%1 row %2 is gone after encrypting"_s.arg(table).arg(id);
            }
            for (const auto& [column, cell] : row) {
                const Cell& value = stored->second.at(column);
                const bool personal = listed != PersonalColumns().end() && listed->second.count(column) > 0;
                // Nulls and empty texts stay as they are even in personal columns, so they are
                // compared like any other column and not counted.
                if (!personal || cell.type == SQLITE_NULL || cell.text.isEmpty()) {
                    if (!(value == cell)) {
                        return Where(table, id, column) + u": "_s + Show(cell) + u" became "_s + Show(value);
                    }
                    continue;
                }
                // Three conditions make a value count as encrypted: it is stored as text, it
                // differs from the plain text, and decrypting it with the store's key gives the
                // plain text back.
                if (value.type != SQLITE_TEXT || value.text == cell.text ||
                    encryption.Decrypt(key, value.text) != cell.text) {
                    return Where(table, id, column) + u": "_s + Show(value) + u" is not the encrypted "_s +
                           Show(cell);
                }
                ++counts[table + u'.' + column];
            }
        }
    }
    return {};
}

// Takes the decrypted dump by value because the flag's row is removed from it before the
// comparison.
QString CheckDecrypted(DataService& store, const Dump& original, Dump decrypted)
{
    if (store.IsEncrypted() || Flag(*store.Connection()) != u"0"_s) {
        return u"\"is_e\" is %1 after decrypting"_s.arg(Flag(*store.Connection()));
    }
    // The one row that may be new is the flag.
    auto& metadata = decrypted[u"Metadata"_s];
    for (auto row = metadata.begin(); row != metadata.end(); ++row) {
        // Only a flag row whose id the original lacks is dropped. A flag that was there from the
        // start stays and is compared like the rest.
        if (row->second[u"title"_s].text == u"is_e"_s && !original.at(u"Metadata"_s).count(row->first)) {
            metadata.erase(row);
            // The erase invalidates the iterator, so the loop must end here.
            break;
        }
    }
    for (const auto& [table, rows] : original) {
        if (decrypted[table].size() != rows.size()) {
            return u"%1 has another number of rows after decrypting"_s.arg(table);
        }
        for (const auto& [id, row] : rows) {
            const auto now = decrypted[table].find(id);
            if (now == decrypted[table].end()) {
                return u"%1 row %2 is gone after decrypting"_s.arg(table).arg(id);
            }
            for (const auto& [column, cell] : row) {
                if (!(now->second[column] == cell)) {
                    return Where(table, id, column) + u": "_s + Show(cell) + u" came back as "_s +
                           Show(now->second[column]);
                }
            }
        }
    }
    return {};
}

// The personal fields as memory holds them (students without their picture), row by row.
QStringList PersonalMemory(const DataService& store)
{
    QStringList rows;
    for (const Student& s : *store.Tables().students.Get()) {
        // A null becomes "-", which keeps it apart from an empty text when the lists are compared.
        rows << QStringList{QString::number(s.id),        s.firstName.value_or(u"-"_s),
                            s.lastName.value_or(u"-"_s),  s.address.value_or(u"-"_s),
                            s.studentId.value_or(u"-"_s), s.birthday.value_or(u"-"_s),
                            s.remark.value_or(u"-"_s),    QString::number(s.gender)}
                    .join(u'|');
    }
    for (const Contact& c : *store.Tables().contacts.Get()) {
        rows << QString::number(c.id) + u'|' + c.contactName.value_or(u"-"_s) + u'|' +
                    c.contactContent.value_or(u"-"_s);
    }
    // Serves the three tables whose only personal field is the remark. The lists are compared by
    // position, so the tables must be filled and walked in the same order each time.
    const auto remarks = [&rows](const auto& list) {
        for (const auto& row : list) {
            rows << QString::number(row.id) + u'|' + row.remark.value_or(u"-"_s);
        }
    };
    remarks(*store.Tables().attendances.Get());
    remarks(*store.Tables().courseMemberships.Get());
    remarks(*store.Tables().gradingRecords.Get());
    return rows;
}

} // namespace

const std::map<QString, std::set<QString>>& PersonalColumns()
{
    static const std::map<QString, std::set<QString>> columns = {
        {u"Student"_s,
         {u"firstName"_s, u"lastName"_s, u"studentId"_s, u"address"_s, u"remark"_s, u"picture"_s,
          u"birthday"_s}},
        {u"Contact"_s, {u"contactName"_s, u"contactContent"_s}},
        {u"Attendance"_s, {u"remark"_s}},
        {u"CourseMembership"_s, {u"remark"_s}},
        {u"GradingRecord"_s, {u"remark"_s}},
    };
    return columns;
}

void AddPersonalValues(const QString& path)
{
    DbConnection c(path);
    // The month stays between 01 and 09: student 4 gets 2011-05-15 and student 8 gets 2011-09-15.
    c.Execute(u"UPDATE Student SET studentId = 'S-' || id, birthday = '2011-0' || (id % 9 + 1) || '-15', "
              "remark = 'Remark \"' || id || '\" äöü ß' || char(10) || 'line 2' WHERE id % 4 = 0"_s);
    // A PNG of one pixel.
    c.Execute(u"UPDATE Student SET picture = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk"
              "YPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==' WHERE id % 50 = 0"_s);
    // Must follow the first update, whose remarks it partly overwrites: student 28 keeps its
    // number and birthday but ends with an empty remark.
    c.Execute(u"UPDATE Student SET address = '', remark = '' WHERE id % 7 = 0"_s);
    // The emoji takes four bytes in UTF-8 and two code units in UTF-16, so a conversion that mixes
    // up lengths shows up here.
    c.Execute(u"UPDATE Attendance SET remark = 'Bus late ' || id || char(13) || char(10) || '😀' "
              "WHERE id % 100 = 0"_s);
    c.Execute(u"UPDATE CourseMembership SET remark = 'Works well, id ' || id WHERE id % 5 = 0"_s);
    c.Execute(u"UPDATE GradingRecord SET remark = 'Retake: ' || id WHERE id % 50 = 0"_s);
    // Without this row the encrypted database has one Metadata row more than the original, which
    // both checks allow for.
    c.Execute(u"DELETE FROM Metadata WHERE title = 'is_e'"_s);
}

const QString& PersonalSchoolYearPath()
{
    // Declared before the path, whose initializer uses it. Static initialization runs once even
    // when threads race for the first call.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString target = folder.filePath(u"schoolyear.db"_s);
        PrepareSchoolYear(target);
        AddPersonalValues(target);
        return target;
    }();
    return path;
}

QCoro::Task<EncryptionRoundTrip> RunEncryptionRoundTrip(DataService& store,
                                                        const IEncryptionService& encryption)
{
    EncryptionRoundTrip result;
    DbConnection& connection = *store.Connection();
    const Dump original = DumpDatabase(connection);
    // Read before the conversion and used afterwards to decrypt the stored values in the check.
    const QString key = store.EncryptionId().value_or(QString());
    const QStringList memory = PersonalMemory(store);

    QElapsedTimer timer;
    // Only the conversion lies between start and elapsed; the dumps and checks stay outside the
    // time.
    timer.start();
    QCoro::Task<void> encrypting = store.EncryptDatabase();
    co_await std::move(encrypting);
    result.encryptMilliseconds = timer.elapsed();
    result.mismatch =
        CheckEncrypted(store, original, DumpDatabase(connection), encryption, key, result.encryptedValues);
    // The store must go on serving plain text from memory while the file holds encrypted text.
    if (result.mismatch.isEmpty() && PersonalMemory(store) != memory) {
        result.mismatch = u"The personal fields in memory are not plain after encrypting"_s;
    }
    // Returns without decrypting: decryptMilliseconds stays 0 and the database is left as the
    // encryption made it.
    if (!result.mismatch.isEmpty()) {
        co_return result;
    }

    timer.restart();
    QCoro::Task<void> decrypting = store.DecryptDatabase();
    co_await std::move(decrypting);
    result.decryptMilliseconds = timer.elapsed();
    // Compared with the dump from before encrypting, so a value damaged in either direction is
    // found.
    result.mismatch = CheckDecrypted(store, original, DumpDatabase(connection));
    if (result.mismatch.isEmpty() && PersonalMemory(store) != memory) {
        result.mismatch = u"The personal fields in memory changed after decrypting"_s;
    }
    co_return result;
}

} // namespace vellora::bench
