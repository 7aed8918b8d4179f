#pragma once

#include "dbconnection.h"
#include "tablemapping.h"

#include "common/timespan.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vellora::MixedTimeFormat {

// A time of day as a row may hold it: time text, or the count of ticks older versions stored in
// the same column. Nothing for text that is neither.
std::optional<TimeSpan> ParseStoredTime(const QString& text);

// The times of every row of the table ("Appointment" or "AppointmentRule"), by id, each read in
// the form its row holds. Throws FormatError for a time that is missing or neither form.
QHash<std::int32_t, std::pair<TimeSpan, TimeSpan>> ReadTimes(DbConnection& connection, const QString& table);

// Every column of the table but the two times, for a select that leaves them to ReadTimes.
QString ColumnsWithoutTimes(DbConnection& connection, const QString& table);

// Every row of the table of T (an appointment or a rule) with its times read in whichever form
// each row holds; nothing is written back (the repair converts the stored values).
template <class T>
QList<T> ReadTable(DbConnection& connection)
{
    const QString table = TableMapping::TableOf(T::Descriptor());
    QList<T> rows = TableMapping::Query<T>(
        connection,
        QStringLiteral("SELECT %1 FROM \"%2\"").arg(ColumnsWithoutTimes(connection, table), table));
    const auto times = ReadTimes(connection, table);
    for (T& row : rows) {
        const auto found = times.constFind(row.id);
        if (found != times.constEnd()) {
            row.startTime = found->first;
            row.endTime = found->second;
        }
    }
    return rows;
}

// The table read the ordinary way; when a time is no time text (a database of an older version
// that stored ticks), read again with ReadTable, so the appointments still load.
template <class T>
QList<T> ReadTableTolerant(DbConnection& connection)
{
    try {
        return TableMapping::Table<T>(connection);
    } catch (const FormatError& e) {
        if (!e.Message().contains(QStringLiteral("TimeSpan"))) {
            throw;
        }
    }
    return ReadTable<T>(connection);
}

} // namespace vellora::MixedTimeFormat
