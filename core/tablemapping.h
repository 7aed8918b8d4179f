#pragma once

#include "dbconnection.h"

#include "models/model.h"
#include "models/recorddescriptor.h"

#include <QList>

#include <QString>
#include <QVarLengthArray>
#include <QVariantList>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace vellora {

// Maps record types to their tables through the records' descriptors: the table is the one the
// descriptor names, each column the field of the same name (case ignored). Fields the table lacks
// keep their defaults when read; computed and unmapped fields are no columns. All values are bound.
namespace TableMapping {

// The column value of a field, and the field value of a column (stored date and time forms).
QVariant ToColumn(const FieldValue& value);

// The column value of a field as ToColumn gives it, in the form SQLite binds, without a QVariant:
// bulk writes make these on worker threads and the connection only binds them.
struct ColumnValue
{
    enum class Kind : std::uint8_t
    {
        Null,
        Integer,
        Real,
        Text
    };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    QByteArray text; // UTF-8
};
ColumnValue ToColumnValue(const FieldValue& value);
// Whether SQLite copies a bound text or reads the caller's, which then stays alive and unchanged
// until the statement has run.
enum class TextBinding : std::uint8_t
{
    Copied,
    Borrowed
};
// Binds at the 1-based index; answers SQLite's result code.
int BindColumn(sqlite3_stmt* statement, int index, const ColumnValue& value,
               TextBinding text = TextBinding::Copied);
// Read on the statement's current row. Throws FormatError for a text that is no date (or, for
// times, whose message names "TimeSpan").
FieldValue FromColumn(sqlite3_stmt* statement, int column, FieldKind kind);

// For each result column, the index of the field it fills, or -1.
std::vector<int> MapColumns(const RecordType& type, sqlite3_stmt* statement);
const QString& TableOf(const RecordType& type);
// The field indexes of the columns written on insert and update.
std::vector<int> ColumnFields(const RecordType& type, bool withAutoIncrementKey);

// Field access out of line for model records: inlined, the descriptor's visit over every member
// kind makes GCC warn about members the record does not have.
FieldValue GetModelField(const RecordType& type, const Model& record, int index);
void SetModelField(const RecordType& type, Model& record, int index, const FieldValue& value);

template <class T>
FieldValue GetField(const T& record, int index)
{
    if constexpr (std::is_base_of_v<Model, T>) {
        return GetModelField(T::Descriptor(), record, index);
    } else {
        return T::Descriptor().Get(record, index);
    }
}

template <class T>
void SetField(T& record, int index, const FieldValue& value)
{
    if constexpr (std::is_base_of_v<Model, T>) {
        SetModelField(T::Descriptor(), record, index, value);
    } else {
        T::Descriptor().Set(record, index, value);
    }
}

template <class T>
T ReadRow(const RecordDescriptor<T>& descriptor, sqlite3_stmt* statement, const std::vector<int>& fields)
{
    const auto& infos = descriptor.Fields();
    T record;
    for (int column = 0; column < static_cast<int>(fields.size()); ++column) {
        const int field = fields[static_cast<std::size_t>(column)];
        if (field >= 0) {
            descriptor.Set(record, field,
                           FromColumn(statement, column, infos[static_cast<std::size_t>(field)].kind));
        }
    }
    return record;
}

// Every row of a query, mapped to records; expectedRows sizes the list up front.
template <class T>
QList<T> Query(DbConnection& connection, const QString& sql, const QVariantList& parameters = {},
               qsizetype expectedRows = 0)
{
    const auto& descriptor = T::Descriptor();
    QList<T> rows;
    rows.reserve(expectedRows);
    std::vector<int> fields;
    bool mapped = false;
    connection.QueryRaw(sql, parameters, [&](sqlite3_stmt* statement) {
        if (!mapped) {
            fields = MapColumns(descriptor, statement);
            mapped = true;
        }
        rows.append(ReadRow<T>(descriptor, statement, fields));
    });
    return rows;
}

// Every row of the record's table, in the order SQLite returns them.
template <class T>
QList<T> Table(DbConnection& connection)
{
    const QString& table = TableOf(T::Descriptor());
    // The count lets the list take its size once; grown row by row, a long table's rows are moved
    // again at every step.
    const qsizetype rows = connection.ExecuteScalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table))
                               .value_or(0)
                               .toLongLong();
    return Query<T>(connection, QStringLiteral("SELECT * FROM \"%1\"").arg(table), {}, rows);
}

// The row with the given primary key, or nothing.
template <class T>
std::optional<T> Get(DbConnection& connection, const QVariant& key)
{
    const auto& descriptor = T::Descriptor();
    const int keyIndex = descriptor.PrimaryKeyIndex();
    if (keyIndex < 0) {
        throw InvalidOperationError(QStringLiteral("%1 has no primary key").arg(descriptor.Name()));
    }
    const QList<T> rows =
        Query<T>(connection,
                 QStringLiteral("SELECT * FROM \"%1\" WHERE \"%2\" = ?")
                     .arg(TableOf(descriptor), descriptor.Fields()[std::size_t(keyIndex)].name),
                 {key});
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return rows.first();
}

// A plain INSERT; an auto-increment key is left to the database and copied back into the record.
// Answers the number of rows inserted.
template <class T>
int Insert(DbConnection& connection, T& item)
{
    const auto& descriptor = T::Descriptor();
    // A type's columns never change while the program runs: its text is made once, not per row.
    static const std::pair<std::vector<int>, std::string> statement = [&descriptor] {
        const std::vector<int> fields = ColumnFields(descriptor, false);
        QStringList names;
        QStringList marks;
        for (int field : fields) {
            names << u'"' + descriptor.Fields()[std::size_t(field)].name + u'"';
            marks << QStringLiteral("?");
        }
        return std::pair{fields,
                         (names.isEmpty()
                              ? QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(TableOf(descriptor))
                              : QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                    .arg(TableOf(descriptor), names.join(u", "), marks.join(u", ")))
                             .toStdString()};
    }();
    // Made before binding and alive until the statement has run, so SQLite reads the texts in
    // place instead of copying each one.
    QVarLengthArray<ColumnValue, 16> values;
    for (int field : statement.first) {
        values.append(ToColumnValue(GetField(item, field)));
    }
    const int inserted = connection.ExecuteBound(statement.second, [&](sqlite3_stmt* prepared) {
        for (qsizetype i = 0; i < values.size(); ++i) {
            const int result = BindColumn(prepared, int(i) + 1, values[i], TextBinding::Borrowed);
            if (result != SQLITE_OK) {
                return result;
            }
        }
        return SQLITE_OK;
    });
    const int keyIndex = descriptor.PrimaryKeyIndex();
    if (keyIndex >= 0 && descriptor.Fields()[std::size_t(keyIndex)].Has(AutoIncrement)) {
        SetField(item, keyIndex, FieldValue(static_cast<std::int32_t>(connection.LastInsertRowId())));
    }
    return inserted;
}

// INSERT OR REPLACE with every column, the key included.
template <class T>
int InsertOrReplace(DbConnection& connection, const T& item)
{
    const auto& descriptor = T::Descriptor();
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (int field : ColumnFields(descriptor, true)) {
        names << u'"' + descriptor.Fields()[std::size_t(field)].name + u'"';
        marks << QStringLiteral("?");
        values << ToColumn(GetField(item, field));
    }
    return connection.Execute(QStringLiteral("INSERT OR REPLACE INTO \"%1\" (%2) VALUES (%3)")
                                  .arg(TableOf(descriptor), names.join(u", "), marks.join(u", ")),
                              values);
}

// Updates every column of the row with the record's key; answers the number of rows updated.
template <class T>
int Update(DbConnection& connection, const T& item)
{
    const auto& descriptor = T::Descriptor();
    const int keyIndex = descriptor.PrimaryKeyIndex();
    if (keyIndex < 0) {
        throw InvalidOperationError(QStringLiteral("%1 has no primary key").arg(descriptor.Name()));
    }
    QStringList assignments;
    QVariantList values;
    for (int field : ColumnFields(descriptor, false)) {
        if (field == keyIndex) {
            continue;
        }
        assignments << u'"' + descriptor.Fields()[std::size_t(field)].name + QStringLiteral("\" = ?");
        values << ToColumn(GetField(item, field));
    }
    if (assignments.isEmpty()) {
        return 0;
    }
    values << ToColumn(GetField(item, keyIndex));
    return connection.Execute(QStringLiteral("UPDATE \"%1\" SET %2 WHERE \"%3\" = ?")
                                  .arg(TableOf(descriptor), assignments.join(u", "),
                                       descriptor.Fields()[std::size_t(keyIndex)].name),
                              values);
}

// Deletes the row with the record's key; answers the number of rows deleted.
template <class T>
int Delete(DbConnection& connection, const T& item)
{
    const auto& descriptor = T::Descriptor();
    const int keyIndex = descriptor.PrimaryKeyIndex();
    if (keyIndex < 0) {
        throw InvalidOperationError(QStringLiteral("%1 has no primary key").arg(descriptor.Name()));
    }
    return connection.Execute(QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" = ?")
                                  .arg(TableOf(descriptor), descriptor.Fields()[std::size_t(keyIndex)].name),
                              {ToColumn(GetField(item, keyIndex))});
}

} // namespace TableMapping

} // namespace vellora
