/*
 * Shifts the dates of stored demo rows towards the week of a given day. MoveToCurrentWeek first
 * moves the courses' rules and appointments, then dates the grades from the appointments already
 * moved, so that order must hold; checklist due dates follow on their own. The code here begins no
 * transaction, so a caller that wants all or nothing has to.
 */
#include "demodata.h"

#include "dbconnection.h"
#include "tablemapping.h"

#include "models/appointment.h"
#include "models/appointmentrule.h"
#include "models/attendance.h"
#include "models/checklist.h"
#include "models/course.h"
#include "models/grading.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vellora::DemoData {

int WeekOfYear(const DateTime& date)
{
    const DateTime january1(date.Year(), 1, 1);
    // The offset is the number of days of week 1 before 1 January. In 2025, which starts on a
    // Wednesday, it is 2: Sunday 5 January gives (4 + 2) / 7 + 1 = 1, Monday the 6th (5 + 2) / 7 +
    // 1 = 2.
    const int offset = (static_cast<int>(january1.DayOfWeek()) + 6) % 7; // Monday 0 .. Sunday 6
    return (date.DayOfYear() - 1 + offset) / 7 + 1;
}

DateTime GetMatchingDateForCurrentWeek(const DateTime& now, const DateTime& date)
{
    // Day and month stay, so the weekday can change: Thursday 11 January 2024 becomes Saturday 11
    // January 2025. With now in week 4, two weeks are added to reach the 25th, and the weekend
    // step makes it Monday the 27th.
    const DateTime moved = date.AddYears(now.Year() - date.Year());
    const int weeks = WeekOfYear(now) - WeekOfYear(date);
    DateTime result = moved.AddDays(7.0 * weeks);
    if (result.DayOfWeek() == DayOfWeek::Saturday || result.DayOfWeek() == DayOfWeek::Sunday) {
        result = result.AddDays(2);
    }
    return result;
}

void RescheduleWeeklyDemoAppointments(DbConnection& connection, AppointmentRule rule, const DateTime& first,
                                      const DateTime& last)
{
    rule.firstDay = first;
    rule.lastDay = last;
    const int step = rule.frequency == 5 ? 14 : 7;
    const QList<Appointment> appointments = TableMapping::Query<Appointment>(
        connection, u"SELECT * FROM Appointment WHERE appointmentruleFK = ? ORDER BY id"_s, {rule.id});
    for (qsizetype i = 0; i < appointments.size(); ++i) {
        Appointment appointment = appointments[i];
        // With frequency 5 and a first day of 6 January, three appointments get 6 January, 20
        // January and 3 February; last does not limit them.
        appointment.firstDay = appointment.lastDay = first.AddDays(static_cast<double>(i * step));
        TableMapping::Update(connection, appointment);
    }
    TableMapping::Update(connection, rule);
}

void MoveToCurrentWeek(DbConnection& connection, const DateTime& now)
{
    const QList<Course> courses = TableMapping::Table<Course>(connection);
    QSet<std::int32_t> continued;
    for (const CourseAncestry& link : TableMapping::Table<CourseAncestry>(connection)) {
        continued.insert(link.parentId);
    }
    for (const Course& course : courses) {
        // A course that is the parent in an ancestry link keeps its old dates.
        if (continued.contains(course.id)) {
            continue;
        }
        const QList<AppointmentRule> rules = TableMapping::Query<AppointmentRule>(
            connection, u"SELECT * FROM AppointmentRule WHERE courseFK = ?"_s, {course.id});
        for (const AppointmentRule& rule : rules) {
            // The last day is shifted by as much as the first, which keeps the rule's length.
            const DateTime first = GetMatchingDateForCurrentWeek(now, rule.firstDay);
            RescheduleWeeklyDemoAppointments(connection, rule, first, first + (rule.lastDay - rule.firstDay));
        }
    }
    // A grade given in a lesson follows its lesson.
    for (GradingRecord grade : TableMapping::Query<GradingRecord>(
             connection, u"SELECT * FROM GradingRecord WHERE attendanceFK IS NOT NULL"_s)) {
        const auto attendance = TableMapping::Get<Attendance>(connection, *grade.attendanceFK);
        if (!attendance) {
            throw DatabaseError(u"Demo data: no attendance %1"_s.arg(*grade.attendanceFK));
        }
        const auto lesson = TableMapping::Get<Appointment>(connection, attendance->appointmentFK);
        if (!lesson) {
            throw DatabaseError(u"Demo data: no appointment %1"_s.arg(attendance->appointmentFK));
        }
        grade.date = lesson->firstDay.Date();
        TableMapping::Update(connection, grade);
    }
    for (Checklist checklist : TableMapping::Table<Checklist>(connection)) {
        if (checklist.dueDate) {
            checklist.dueDate = GetMatchingDateForCurrentWeek(now, *checklist.dueDate);
            TableMapping::Update(connection, checklist);
        }
    }
}

} // namespace vellora::DemoData
