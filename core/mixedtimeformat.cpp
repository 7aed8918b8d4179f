/*
 * Reads a table whose two time columns may hold time text or a tick count, decided value by value.
 * ReadTimes fetches the id and the two times and hands each text to ParseStoredTime, while
 * ColumnsWithoutTimes lists the remaining columns, so the two selects complement each other and
 * can be joined by id. Nothing here writes to the database.
 */
#include "mixedtimeformat.h"

#include "storedvalues.h"

using namespace Qt::StringLiterals;

namespace vellora::MixedTimeFormat {

std::optional<TimeSpan> ParseStoredTime(const QString& text)
{
    // Time text wins: only text that ParseTime declines is tried as ticks. Empty text fails the
    // number conversion too and gives nothing.
    if (auto time = StoredValues::ParseTime(text)) {
        return time;
    }
    bool ok = false;
    const qlonglong ticks = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<TimeSpan>(TimeSpan::FromTicks(ticks)) : std::nullopt;
}

QHash<std::int32_t, std::pair<TimeSpan, TimeSpan>> ReadTimes(DbConnection& connection, const QString& table)
{
    QHash<std::int32_t, std::pair<TimeSpan, TimeSpan>> times;
    // table is one of the two fixed table names, never outside input.
    connection.Query(
        u"SELECT id, startTime, endTime FROM \"%1\""_s.arg(table), {}, [&](SQLite::Statement& s) {
            const std::int32_t id = s.getColumn(0).getInt();
            const auto read = [&](int column) {
                const std::optional<TimeSpan> time =
                    s.getColumn(column).isNull()
                        ? std::nullopt
                        : ParseStoredTime(QString::fromUtf8(s.getColumn(column).getText()));
                // A null column and an unreadable text both end here, and the exception abandons
                // the whole read, not just this row.
                if (!time) {
                    throw FormatError(
                        u"%1 %2 holds a time that is neither a time of day nor a number of ticks."_s
                            .arg(table)
                            .arg(id));
                }
                return *time;
            };
            times.insert(id, {read(1), read(2)});
        });
    return times;
}

QString ColumnsWithoutTimes(DbConnection& connection, const QString& table)
{
    QStringList columns;
    connection.Query(u"SELECT name FROM pragma_table_info(?)"_s, {table}, [&](SQLite::Statement& s) {
        const QString name = QString::fromUtf8(s.getColumn(0).getText());
        // SQLite matches column names without regard to case, so the comparison must as well, or a
        // time column spelled differently would stay in the list.
        if (name.compare(u"startTime"_s, Qt::CaseInsensitive) != 0 &&
            name.compare(u"endTime"_s, Qt::CaseInsensitive) != 0) {
            columns << u'"' + name + u'"';
        }
    });
    return columns.join(u", "_s);
}

} // namespace vellora::MixedTimeFormat
