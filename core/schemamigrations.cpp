/*
 * Carries old appointment and grading rows over into the columns of the new schema. The two
 * ReadLegacy functions copy the old rows into memory before the tables are rebuilt; the two
 * Migrate functions then take those copies and update the rebuilt rows with the same ids. For
 * appointments each rule is converted first, and the resulting NewRule is the yardstick for every
 * occurrence of its series. A row that is missing after the rebuild, or a needed date that cannot
 * be read, raises an exception and ends the step.
 */
#include "schemamigrations.h"

#include "dbconnection.h"
#include "storedvalues.h"

#include <QHash>

#include <QVariantMap>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora::SchemaMigrations {

namespace {

// Rows are read by column name, ignoring case, so a column the table lacks reads as absent.
using Row = QHash<QString, QVariant>;

// Collects the full result before returning, so callers can run further statements while they walk
// through the rows.
QList<Row> ReadRows(DbConnection& connection, const QString& sql, const QVariantList& parameters = {})
{
    QList<Row> rows;
    connection.Query(sql, parameters, [&](SQLite::Statement& statement) {
        Row row;
        for (int i = 0; i < statement.getColumnCount(); ++i) {
            // Keys are stored in lower case, so a direct row.value call must spell the column in
            // lower case; OptionalInt and Text lower the name themselves.
            row.insert(QString::fromUtf8(statement.getColumnName(i)).toLower(),
                       DbConnection::ColumnValue(statement.getColumn(i)));
        }
        rows.append(row);
    });
    return rows;
}

Row ReadById(DbConnection& connection, const QString& table, int id)
{
    // table is one of the fixed names below, never outside input.
    const QList<Row> rows = ReadRows(connection, u"SELECT * FROM %1 WHERE id = ?"_s.arg(table), {id});
    // Callers use the returned row without checking it, so a missing id has to throw here instead
    // of giving an empty row whose values would read as 0 or empty text.
    if (rows.isEmpty()) {
        throw DatabaseError(u"Migration: no row %1 in table %2"_s.arg(id).arg(table));
    }
    return rows.first();
}

std::optional<int> OptionalInt(const Row& row, const QString& column)
{
    // A column the table lacks yields an invalid QVariant, which counts as null, so absent and
    // null both give nothing.
    const QVariant value = row.value(column.toLower());
    if (value.isNull()) {
        return std::nullopt;
    }
    return value.toInt();
}

QString Text(const Row& row, const QString& column)
{
    // An absent column gives a null QString, not just an empty one; MigrateOccurrence relies on
    // that difference when it decides whether to write null.
    return row.value(column.toLower()).toString();
}

DateTime ParsePoint(const QString& text)
{
    if (auto value = StoredValues::ParseDateTime(text)) {
        return *value;
    }
    throw FormatError(u"Migration: \"%1\" is not a date and time"_s.arg(text));
}

// A date an old row holds; none for no text and for the time-only placeholder of the copy.
std::optional<DateTime> HeldDate(const QString& text)
{
    // The time check must come before ParseDateTime, which reads a bare time such as 0:0:0 as a
    // moment today and would pass the placeholder off as a held date.
    if (text.trimmed().isEmpty() || StoredValues::ParseTime(text)) {
        return std::nullopt;
    }
    // Unlike ParsePoint this does not throw: unreadable text counts as no date, and the caller
    // falls back to the lesson's day.
    return StoredValues::ParseDateTime(text);
}

bool LegacyIsAllDay(const DateTime& start, const DateTime& end)
{
    // From 1 May 00:00 to 2 May 00:00 is all day; from 1 May 00:00 to the same midnight is not,
    // because start must be before end.
    return start.TimeOfDay() == TimeSpan::Zero() && end.TimeOfDay() == TimeSpan::Zero() && start < end;
}

// The migrated rule, as the appointments of its series compare themselves with it.
struct NewRule
{
    int id = 0;
    std::optional<int> courseFK;
    QString room;
    DateTime firstDay;
    DateTime lastDay;
    TimeSpan startTime;
    TimeSpan endTime;
};

void MigrateOccurrence(DbConnection& connection, const LegacyAppointment& old, const NewRule& rule,
                       bool isLesson)
{
    // Called only for its exception: an UPDATE that matches no row succeeds silently, so a lost
    // appointment would go unnoticed.
    ReadById(connection, u"Appointment"_s, old.id);
    const DateTime start = ParsePoint(old.startsAt);
    const DateTime end = ParsePoint(old.endsAt);
    const bool isAllDay = LegacyIsAllDay(start, end);
    const DateTime firstDay = start.Date();
    // An all-day occurrence ends at the midnight after its last day, lessons too: a lesson ending
    // at its own first midnight would hit no day at all.
    const DateTime lastDay = end.Date();
    const TimeSpan startTime = start.TimeOfDay();
    const TimeSpan endTime = end.TimeOfDay();
    // An occurrence without a room takes the rule's, so a missing room alone never disconnects it
    // from the series.
    const QString room = old.room.isEmpty() ? rule.room : old.room;
    // The days only have to lie within the rule's span, while both times must match exactly. Under
    // a rule from 08:00 to 08:45, an occurrence from 09:00 to 09:45 is disconnected.
    const bool isDisconnected =
        !(firstDay >= rule.firstDay && rule.lastDay >= lastDay && startTime == rule.startTime &&
          endTime == rule.endTime && (room.isEmpty() || room == rule.room));
    QString sql =
        u"UPDATE Appointment SET isCancelled = ?, cancellation = ?, isAllDay = ?, firstDay = ?, lastDay = ?, "
        "startTime = ?, endTime = ?, room = ?, isDisconnected = ?"_s;
    // The values are bound by position and must keep the order of the columns in the statement.
    // Any non-empty cancellation text marks the occurrence as cancelled; null stays null and empty
    // text stays empty.
    QVariantList values{!old.cancellation.isEmpty(),
                        old.cancellation.isNull() ? QVariant() : QVariant(old.cancellation),
                        isAllDay,
                        StoredValues::FormatDateTime(firstDay),
                        StoredValues::FormatDateTime(lastDay),
                        StoredValues::FormatTime(startTime),
                        StoredValues::FormatTime(endTime),
                        room.isNull() ? QVariant() : QVariant(room),
                        isDisconnected};
    // Columns and values grow together here, and the id has to be appended last because the WHERE
    // clause closes the statement. The course comes from the rule, as the old appointment row
    // carries none.
    if (isLesson) {
        sql += u", courseFK = ?, isDouble = ?, oneNotePage = ?, preparations = ?"_s;
        values << (rule.courseFK ? QVariant(*rule.courseFK) : QVariant())
               << (old.isDouble ? QVariant(*old.isDouble) : QVariant())
               << (old.oneNotePage.isNull() ? QVariant() : QVariant(old.oneNotePage))
               << (old.preparations.isNull() ? QVariant() : QVariant(old.preparations));
    }
    sql += u" WHERE id = ?"_s;
    values << old.id;
    connection.Execute(sql, values);
}

} // namespace

int RepetitionValue(const QString& repetitionType)
{
    static const QHash<QString, int> values = {
        {u"REPEAT_NONE"_s, 1},   {u"REPEAT_DAILY"_s, 2},    {u"REPEAT_WORKDAILY"_s, 3},
        {u"REPEAT_WEEKLY"_s, 4}, {u"REPEAT_BIWEEKLY"_s, 5}, {u"REPEAT_MONTHLY"_s, 8},
        {u"REPEAT_YEARLY"_s, 9},
    };
    // A name not listed, empty text included, becomes 0 without an error. No old name leads to 6
    // or 7.
    return values.value(repetitionType, 0);
}

bool ReadLegacyAppointments(DbConnection& connection, LegacyAppointments& into)
{
    // A database already in the new shape has no startsAt; then the block has nothing to convert.
    for (const QString& probe :
         {u"SELECT startsAt FROM AppointmentRule"_s, u"SELECT startsAt FROM Appointment"_s}) {
        try {
            // Only whether the statement can be prepared and run matters, so the rows are ignored
            // and an empty table passes the probe too.
            connection.Query(probe, {}, [](SQLite::Statement&) {});
        } catch (const DatabaseError& e) {
            // The comparison is with SQLite's exact message, so any other database error is passed
            // on and not mistaken for the new shape. One table without the column is enough to
            // return false.
            if (e.Message() == u"no such column: startsAt"_s) {
                return false;
            }
            throw;
        }
    }
    // Cleared only after both probes succeed; when the function returns false, into keeps what it
    // held.
    into = {};
    for (const Row& row : ReadRows(connection, u"SELECT * FROM AppointmentRule"_s)) {
        LegacyRule rule;
        rule.id = row.value(u"id"_s).toInt();
        rule.courseFK = OptionalInt(row, u"courseFK"_s);
        rule.room = Text(row, u"room"_s);
        rule.startsAt = Text(row, u"startsAt"_s);
        rule.endsAt = Text(row, u"endsAt"_s);
        rule.repetitiontypeFK = Text(row, u"repetitiontypeFK"_s);
        // A null or absent flag converts to 0 and so reads as false.
        rule.cancelsLessons = row.value(u"cancelslessons"_s).toInt() != 0;
        rule.isDouble = row.value(u"isdouble"_s).toInt() != 0;
        into.rules.append(rule);
    }
    for (const Row& row : ReadRows(connection, u"SELECT * FROM Appointment"_s)) {
        LegacyAppointment appointment;
        appointment.id = row.value(u"id"_s).toInt();
        appointment.appointmentruleFK = row.value(u"appointmentrulefk"_s).toInt();
        appointment.cancellation = Text(row, u"cancellation"_s);
        appointment.room = Text(row, u"room"_s);
        appointment.startsAt = Text(row, u"startsAt"_s);
        appointment.endsAt = Text(row, u"endsAt"_s);
        appointment.preparations = Text(row, u"preparations"_s);
        const QVariant isDouble = row.value(u"isdouble"_s);
        // Null is kept apart from false, so MigrateOccurrence can write it back as null.
        if (!isDouble.isNull()) {
            appointment.isDouble = isDouble.toInt() != 0;
        }
        appointment.oneNotePage = Text(row, u"oneNotePage"_s);
        into.appointments.append(appointment);
    }
    return true;
}

LegacyGrades ReadLegacyGrades(DbConnection& connection)
{
    LegacyGrades grades;
    // No probe is needed: without a date column the text is empty, which HeldDate takes as no
    // date.
    for (const Row& row : ReadRows(connection, u"SELECT * FROM GradingRecord"_s)) {
        grades.append({row.value(u"id"_s).toInt(), row.value(u"coursemembershipfk"_s).toInt(),
                       OptionalInt(row, u"attendanceFK"_s), Text(row, u"date"_s)});
    }
    return grades;
}

void MigrateAppointmentsFrom15To16(DbConnection& connection, const LegacyAppointments& old)
{
    for (const LegacyRule& rule : old.rules) {
        // Holds pointers into old.appointments, which stay valid because old is not changed while
        // the migration runs.
        QList<const LegacyAppointment*> series;
        for (const LegacyAppointment& appointment : old.appointments) {
            if (appointment.appointmentruleFK == rule.id) {
                series.append(&appointment);
            }
        }
        const Row row = ReadById(connection, u"AppointmentRule"_s, rule.id);
        NewRule migrated;
        migrated.id = rule.id;
        migrated.courseFK = rule.courseFK;
        // The room is taken from the rebuilt row, not from rule.room; it is the value that
        // occurrences inherit and are compared with.
        migrated.room = Text(row, u"room"_s);
        if (!rule.courseFK) {
            // An appointment series: the rule itself is one occurrence.
            const DateTime start = ParsePoint(rule.startsAt);
            const DateTime end = ParsePoint(rule.endsAt);
            migrated.firstDay = start.Date();
            migrated.lastDay = end.Date();
            migrated.startTime = start.TimeOfDay();
            migrated.endTime = end.TimeOfDay();
            // The frequency 1 is the value RepetitionValue gives for REPEAT_NONE; the old
            // repetition name is not consulted for a rule without a course.
            connection.Execute(
                u"UPDATE AppointmentRule SET firstDay = ?, lastDay = ?, startTime = ?, endTime = ?, "
                "frequency = 1, isAllDay = ?, cancelsLessons = ? WHERE id = ?"_s,
                {StoredValues::FormatDateTime(migrated.firstDay),
                 StoredValues::FormatDateTime(migrated.lastDay), StoredValues::FormatTime(migrated.startTime),
                 StoredValues::FormatTime(migrated.endTime), LegacyIsAllDay(start, end), rule.cancelsLessons,
                 rule.id});
        } else {
            // Lessons: the rule spans its occurrences, from the earliest start to the latest end.
            DateTime first = ParsePoint(rule.startsAt);
            DateTime last = ParsePoint(rule.endsAt);
            // The rule's own start and end count only when it has no occurrences; otherwise they
            // are replaced entirely.
            if (!series.isEmpty()) {
                first = ParsePoint(series.first()->startsAt);
                last = ParsePoint(series.first()->endsAt);
                for (const LegacyAppointment* appointment : series) {
                    first = std::min(first, ParsePoint(appointment->startsAt));
                    last = std::max(last, ParsePoint(appointment->endsAt));
                }
            }
            migrated.firstDay = first.Date();
            migrated.lastDay = last.Date();
            // The times belong to the earliest start and the latest end, not to the smallest and
            // largest time of day. Lessons on 1 September 08:00 to 08:45 and 8 September 10:00 to
            // 10:45 give a rule from 08:00 to 10:45, and both are then marked as disconnected.
            migrated.startTime = first.TimeOfDay();
            migrated.endTime = last.TimeOfDay();
            connection.Execute(
                u"UPDATE AppointmentRule SET firstDay = ?, lastDay = ?, startTime = ?, endTime = ?, "
                "isDouble = ?, frequency = ? WHERE id = ?"_s,
                {StoredValues::FormatDateTime(migrated.firstDay),
                 StoredValues::FormatDateTime(migrated.lastDay), StoredValues::FormatTime(migrated.startTime),
                 StoredValues::FormatTime(migrated.endTime), rule.isDouble,
                 RepetitionValue(rule.repetitiontypeFK), rule.id});
        }
        // Runs after migrated is complete, since each occurrence inherits from it and is compared
        // with it.
        for (const LegacyAppointment* appointment : series) {
            MigrateOccurrence(connection, *appointment, migrated, rule.courseFK.has_value());
        }
    }
}

void MigrateGradesFrom17To18(DbConnection& connection, const LegacyGrades& old)
{
    for (const LegacyGrade& grade : old) {
        const Row row = ReadById(connection, u"GradingRecord"_s, grade.id);
        // The copy left the placeholder "0:0:0", which reads as today. A date the old row held
        // wins; then the day of the grade's lesson; a grade without either keeps today.
        DateTime date = ParsePoint(Text(row, u"date"_s));
        if (const std::optional<DateTime> held = HeldDate(grade.date)) {
            date = *held;
        } else if (grade.attendanceFK) {
            const Row attendance = ReadById(connection, u"Attendance"_s, *grade.attendanceFK);
            const Row appointment =
                ReadById(connection, u"Appointment"_s, attendance.value(u"appointmentfk"_s).toInt());
            // Reads the new firstDay column, so the appointments must already have been migrated
            // when grades are processed.
            date = ParsePoint(Text(appointment, u"firstDay"_s)).Date();
        }
        const Row membership = ReadById(connection, u"CourseMembership"_s, grade.coursemembershipFK);
        // The student is read, not just copied from the membership's key, so a membership pointing
        // to no student throws before anything is written for this grade.
        const Row student = ReadById(connection, u"Student"_s, membership.value(u"studentfk"_s).toInt());
        connection.Execute(u"UPDATE GradingRecord SET date = ?, studentFk = ? WHERE id = ?"_s,
                           {StoredValues::FormatDateTime(date), student.value(u"id"_s).toInt(), grade.id});
    }
}

} // namespace vellora::SchemaMigrations
