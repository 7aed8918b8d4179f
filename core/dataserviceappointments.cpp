/*
 * Turns appointment and lesson events into changes of stored rows, and answers the queries that
 * read the schedule back. A rule says on which days, at what time and how often something happens;
 * GenerateAppointments expands it into one row per occurrence right after the rule is inserted.
 * Later edits act on one row, on the rule as a whole, or on the rows of a rule from a given day
 * on. Changes are written through InsertObject, UpdateObject and DeleteObject, while lookups
 * mostly scan the tables in m_tables. An appointment's own double and blocking flags, where set,
 * win over those of its rule.
 */
#include "dataservice.h"
#include "eventdispatch.h"
#include "lessonblocking.h"
#include "recurrence.h"

#include "contracts/v1.h"

#include "models/student.h"

#include "common/datetimeextensions.h"

#include "localization/resources.h"

#include <QRandomGenerator>
#include <QSet>
#include <QVarLengthArray>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vellora {

// Binds event types to DataService methods. The handlers only unpack the event and forward its
// fields, so checks and side effects belong in the methods. Handlers that return a value hand the
// inserted or changed rows back to the dispatcher; the others return nothing.
void RegisterAppointmentEvents(EventDispatch& d)
{
    d.On<V1::LessonsAdded>([](DataService& s, const V1::LessonsAdded& e) {
        return s.InsertLessonRule(e.courseId, e.Location, e.FirstDay, e.LastDay, e.StartTime, e.EndTime,
                                  e.Frequency, e.IsDouble);
    });
    d.On<V1::AppointmentsAdded>([](DataService& s, const V1::AppointmentsAdded& e) {
        return s.InsertAppointmentRule(e.Title, e.Description, e.Location, e.FirstDay, e.LastDay, e.StartTime,
                                       e.EndTime, e.Frequency, e.CancelsLessons, e.IsAllDay);
    });
    d.On<V1::AppointmentDeleted>(
        [](DataService& s, const V1::AppointmentDeleted& e) { s.DeleteAppointment(e.AppointmentId); });
    d.On<V1::AppointmentsDeleted>([](DataService& s, const V1::AppointmentsDeleted& e) {
        s.DeleteAppointments(e.AppointmentRuleId, e.FirstDay);
    });
    d.On<V1::AppointmentRuleDeleted>([](DataService& s, const V1::AppointmentRuleDeleted& e) {
        s.DeleteAppointmentRule(e.AppointmentRuleId);
    });
    // Day, location, time and title edits each come in three scopes: one appointment by its id, a
    // whole rule, and the appointments of a rule from FirstDay on. A new kind of edit that follows
    // this pattern needs a handler for each scope.
    d.On<V1::AppointmentDayChanged>([](DataService& s, const V1::AppointmentDayChanged& e) {
        s.ChangeAppointmentDay(e.AppointmentId, e.Day);
    });
    d.On<V1::AppointmentRuleDayChanged>([](DataService& s, const V1::AppointmentRuleDayChanged& e) {
        s.ChangeAppointmentRuleDay(e.AppointmentRuleId, e.DayOfWeek);
    });
    d.On<V1::AppointmentsDayChanged>([](DataService& s, const V1::AppointmentsDayChanged& e) {
        s.ChangeAppointmentsDay(e.AppointmentRuleId, e.DayOfWeek, e.FirstDay);
    });
    d.On<V1::AppointmentLocationChanged>([](DataService& s, const V1::AppointmentLocationChanged& e) {
        s.ChangeAppointmentLocation(e.AppointmentId, e.Location);
    });
    d.On<V1::AppointmentRuleLocationChanged>([](DataService& s, const V1::AppointmentRuleLocationChanged& e) {
        s.ChangeAppointmentRuleLocation(e.AppointmentRuleId, e.Location);
    });
    d.On<V1::AppointmentsLocationChanged>([](DataService& s, const V1::AppointmentsLocationChanged& e) {
        s.ChangeAppointmentsLocation(e.AppointmentRuleId, e.Location, e.FirstDay);
    });
    d.On<V1::AppointmentTimeChanged>([](DataService& s, const V1::AppointmentTimeChanged& e) {
        s.ChangeAppointmentTime(e.AppointmentId, e.StartTime, e.EndTime);
    });
    d.On<V1::AppointmentRuleTimeChanged>([](DataService& s, const V1::AppointmentRuleTimeChanged& e) {
        s.ChangeAppointmentRuleTime(e.AppointmentRuleId, e.StartTime, e.EndTime);
    });
    d.On<V1::AppointmentsTimeChanged>([](DataService& s, const V1::AppointmentsTimeChanged& e) {
        s.ChangeAppointmentsTime(e.AppointmentRuleId, e.StartTime, e.EndTime, e.FirstDay);
    });
    d.On<V1::AppointmentTitleDescriptionChanged>(
        [](DataService& s, const V1::AppointmentTitleDescriptionChanged& e) {
            s.ChangeAppointmentTitleDescription(e.AppointmentId, e.Title, e.Description);
        });
    d.On<V1::AppointmentRuleTitleDescriptionChanged>(
        [](DataService& s, const V1::AppointmentRuleTitleDescriptionChanged& e) {
            s.ChangeAppointmentRuleTitleDescription(e.AppointmentRuleId, e.Title, e.Description);
        });
    d.On<V1::AppointmentsTitleDescriptionChanged>(
        [](DataService& s, const V1::AppointmentsTitleDescriptionChanged& e) {
            s.ChangeAppointmentsTitleDescription(e.AppointmentRuleId, e.Title, e.Description, e.FirstDay);
        });
    d.On<V1::AppointmentIsDoubleChanged>([](DataService& s, const V1::AppointmentIsDoubleChanged& e) {
        return s.SetAppointmentIsDouble(e.AppointmentId, e.IsDouble);
    });
    d.On<V1::AppointmentRuleIsDoubleChanged>([](DataService& s, const V1::AppointmentRuleIsDoubleChanged& e) {
        return s.SetAppointmentRuleIsDouble(e.AppointmentRuleId, e.IsDouble);
    });
    d.On<V1::AppointmentIsBlockingLessonsChanged>(
        [](DataService& s, const V1::AppointmentIsBlockingLessonsChanged& e) {
            return s.SetAppointmentIsBlockingLessons(e.AppointmentId, e.IsBlockingLessons);
        });
    d.On<V1::AppointmentRuleIsBlockingLessonsChanged>(
        [](DataService& s, const V1::AppointmentRuleIsBlockingLessonsChanged& e) {
            return s.SetAppointmentRuleIsBlockingLessons(e.AppointmentRuleId, e.IsBlockingLessons);
        });
    d.On<V1::DaysCanceled>([](DataService& s, const V1::DaysCanceled& e) {
        return s.AcceptCancelDays(e.FirstDate, e.LastDate, e.CancelReason);
    });
    // Shares its method with DaysCanceled. The missing text is what turns the call into an
    // acceptance, so passing an empty string here instead would mark the days as cancelled.
    d.On<V1::DaysAccepted>([](DataService& s, const V1::DaysAccepted& e) {
        return s.AcceptCancelDays(e.FirstDate, e.LastDate, std::nullopt);
    });
    d.On<V1::AppointmentCanceled>([](DataService& s, const V1::AppointmentCanceled& e) {
        s.CancelAppointment(e.AppoinmentId, e.Reason);
    });
    d.On<V1::AppointmentAccepted>(
        [](DataService& s, const V1::AppointmentAccepted& e) { s.AcceptAppointment(e.AppoinmentId); });
    // The method takes the rule id before the appointment id, and both are plain ints there, so
    // swapping them would still compile and would then read the wrong rows.
    d.On<V1::AppointmentRescheduled>([](DataService& s, const V1::AppointmentRescheduled& e) {
        s.RescheduleAppointment(e.AppointmentRuleId, e.AppointmentId, e.NewStartsAtDate, e.NewStartsAtTime,
                                e.NewEndsAtTime, e.Room, e.IsCourseAppointment, e.IsTimeChanged, e.IsDouble);
    });
    d.On<V1::AdhocLessonCreated>([](DataService& s, const V1::AdhocLessonCreated& e) {
        return s.CreateAdHocLesson(e.Date, e.CourseId, e.CreateMissingAttendances);
    });
}

// Walks from the rule's first day to its last, inserting one appointment per step. The rule must
// already be inserted, because its id becomes the foreign key of the new rows. The double and
// blocking flags are not copied, which lets IsDoubleLesson and IsBlockingLessons fall back to the
// rule. If lastDay lies before firstDay, nothing is created and the list is empty.
QList<Appointment> DataService::GenerateAppointments(DbConnection& connection, const AppointmentRule& rule)
{
    QList<Appointment> result;
    const DateTime first = rule.firstDay.Date();
    const DateTime last = rule.lastDay.Date();
    DateTime d = first;
    for (int n = 1; d <= last; ++n) {
        Appointment a;
        a.appointmentruleFK = rule.id;
        a.firstDay = d;
        // A rule spanning several days gives its appointment the whole span; otherwise the
        // appointment ends on the day it starts.
        a.lastDay = rule.IsMultipleDays() ? rule.lastDay : d;
        a.startTime = rule.startTime;
        a.endTime = rule.endTime;
        a.courseFK = rule.courseFK;
        a.holidayFK = rule.holidayFK;
        a.isAllDay = rule.isAllDay;
        a.room = rule.room;
        a.descriptionShort = rule.title;
        a.descriptionLong = rule.description;
        // All-day entries store the day after as their end, so a weekly all-day entry on 4 March
        // gets lastDay 5 March. One-off rules are left out because their lastDay was already moved
        // before they got here; adding a day again would make them one day too long.
        if (rule.isAllDay && rule.frequency != static_cast<int>(AppointmentRuleRepetitionEnum::Once)) {
            a.lastDay = a.lastDay.AddDays(1);
        }
        // Inserted before it is appended, so that the returned copy carries the new id.
        // CreateAdHocLesson relies on that id for its attendance rows.
        InsertObject(a, &connection);
        result.append(a);
        // The next day is worked out from the first day, the current day and the running number n,
        // which starts at 1. No result means the rule does not repeat further, which ends the loop
        // even if lastDay has not been reached.
        const auto next = Occurrence(rule.frequency, first, d, n);
        if (!next) {
            break;
        }
        d = *next;
    }
    return result;
}

namespace {

// The part of a new rule that appointments and lessons share: where, which days, when, how often.
AppointmentRule RuleOver(const std::optional<QString>& location, const DateTime& firstDay,
                         const DateTime& lastDay, const TimeSpan& startTime, const TimeSpan& endTime,
                         AppointmentRuleRepetitionEnum frequency)
{
    AppointmentRule rule;
    rule.room = location;
    rule.firstDay = firstDay;
    rule.lastDay = lastDay;
    rule.startTime = startTime;
    rule.endTime = endTime;
    rule.frequency = static_cast<std::int32_t>(frequency);
    return rule;
}

} // namespace

// Stores the rule first and then its appointments. The returned rule holds the lastDay as stored,
// which for a one-off all-day entry is a day later than the argument.
AppointmentRule DataService::InsertAppointmentRule(const std::optional<QString>& title,
                                                   const std::optional<QString>& description,
                                                   const std::optional<QString>& location,
                                                   const DateTime& firstDay, const DateTime& lastDay,
                                                   const TimeSpan& startTime, const TimeSpan& endTime,
                                                   AppointmentRuleRepetitionEnum frequency,
                                                   bool cancelsLessons, bool isAllDay)
{
    AppointmentRule rule = RuleOver(location, firstDay, lastDay, startTime, endTime, frequency);
    rule.title = title;
    rule.description = description;
    rule.cancelsLessons = cancelsLessons;
    rule.isAllDay = isAllDay;
    // A one-off all-day entry for 4 March is stored with lastDay 5 March. For repeating rules
    // lastDay stays as given, because it bounds the loop in GenerateAppointments: moved by a day,
    // a daily rule would produce one occurrence too many.
    if (isAllDay && frequency == AppointmentRuleRepetitionEnum::Once) {
        rule.lastDay = lastDay.AddDays(1);
    }
    InsertObject(rule);
    GenerateAppointments(Sync(), rule);
    return rule;
}

// What makes a rule a lesson rule is its courseFK; title, description and the all-day flag keep
// their defaults. The double flag is kept on the rule alone, and the generated lessons take it
// from there through IsDoubleLesson.
AppointmentRule DataService::InsertLessonRule(int courseId, const std::optional<QString>& location,
                                              const DateTime& firstDay, const DateTime& lastDay,
                                              const TimeSpan& startTime, const TimeSpan& endTime,
                                              AppointmentRuleRepetitionEnum frequency, bool isDouble)
{
    AppointmentRule rule = RuleOver(location, firstDay, lastDay, startTime, endTime, frequency);
    rule.courseFK = courseId;
    rule.isDouble = isDouble;
    InsertObject(rule);
    GenerateAppointments(Sync(), rule);
    // The lessons are needed in memory by the events that follow in the same batch.
    InvalidateNecessaryTables();
    return rule;
}

// Creates a one-off, all-day lesson without time or room, as a rule of its own with a single
// course link. The course is read first, and the returned lesson is the first one generated.
Appointment DataService::CreateAdHocLesson(const DateTime& date, int courseId, bool createMissingAttendances)
{
    const Course course = ReadByKey<Course>(courseId);
    AppointmentRule rule;
    rule.firstDay = date;
    // The day after, as for other one-off all-day entries. It is set here because this path does
    // not go through InsertAppointmentRule. It also guarantees that the generating loop runs at
    // least once, which the call to first() below depends on.
    rule.lastDay = date.AddDays(1);
    rule.frequency = static_cast<std::int32_t>(AppointmentRuleRepetitionEnum::Once);
    rule.isAllDay = true;
    rule.courseFK = course.id;
    InsertObject(rule);
    const Appointment lesson = GenerateAppointments(Sync(), rule).first();
    if (createMissingAttendances) {
        // One present row per member, as the attendance page would make them on demand.
        for (const CourseMembership& membership : GetCourseMemberships(course.id)) {
            Attendance attendance;
            attendance.appointmentFK = lesson.id;
            attendance.coursemembershipFK = membership.id;
            attendance.attendancestatusFK =
                AttendanceStatusExtensions::GetDBId(AttendanceStatusEnum::Present);
            InsertObject(attendance);
        }
    }
    return lesson;
}

// Moves one appointment and keeps its length: 4 to 5 March moved to 11 March becomes 11 to 12
// March. The time of day in the argument is dropped.
void DataService::ChangeAppointmentDay(int appointmentId, const DateTime& day)
{
    Appointment a = ReadByKey<Appointment>(appointmentId);
    // Must be taken before firstDay is overwritten, or the old length is lost.
    const TimeSpan length = a.lastDay - a.firstDay;
    a.firstDay = day.Date();
    a.lastDay = a.firstDay + length;
    // Marks the row as departing from its rule. Changing the day, location or time of a single
    // appointment sets this mark, whereas title, double and blocking edits leave it as it is.
    a.isDisconnected = true;
    UpdateObject(a);
}

void DataService::ChangeAppointmentLocation(int appointmentId, const std::optional<QString>& location)
{
    Appointment a = ReadByKey<Appointment>(appointmentId);
    a.room = location;
    a.isDisconnected = true;
    UpdateObject(a);
}

void DataService::ChangeAppointmentTime(int appointmentId, const TimeSpan& startTime, const TimeSpan& endTime)
{
    Appointment a = ReadByKey<Appointment>(appointmentId);
    a.startTime = startTime;
    a.endTime = endTime;
    a.isDisconnected = true;
    UpdateObject(a);
}

void DataService::ChangeAppointmentTitleDescription(int appointmentId, const std::optional<QString>& title,
                                                    const std::optional<QString>& description)
{
    Appointment a = ReadByKey<Appointment>(appointmentId);
    a.descriptionShort = title;
    a.descriptionLong = description;
    UpdateObject(a);
}

// Stores the value on the appointment itself, even when it equals the rule's. From then on a
// change of the rule's flag no longer affects this appointment, until RescheduleAppointment clears
// the own value.
Appointment DataService::SetAppointmentIsDouble(int appointmentId, bool isDouble)
{
    Appointment a = ReadByKey<Appointment>(appointmentId);
    a.isDouble = isDouble;
    UpdateObject(a);
    return a;
}

// The own value, true or false, takes precedence over the rule's in IsBlockingLessons.
Appointment DataService::SetAppointmentIsBlockingLessons(int appointmentId, bool isBlockingLessons)
{
    Appointment a = ReadByKey<Appointment>(appointmentId);
    a.cancelsLessons = isBlockingLessons;
    UpdateObject(a);
    return a;
}

// Moves the rule and all of its appointments to the given weekday, including those moved on their
// own before, since isDisconnected is not looked at.
void DataService::ChangeAppointmentRuleDay(int appointmentRuleId, DayOfWeek dayOfWeek)
{
    AppointmentRule rule = ReadByKey<AppointmentRule>(appointmentRuleId);
    rule.firstDay = DateTimeExtensions::EquivalentWeekDay(rule.firstDay, dayOfWeek);
    rule.lastDay = DateTimeExtensions::EquivalentWeekDay(rule.lastDay, dayOfWeek);
    UpdateObject(rule);
    for (Appointment a : GetAppointments(rule)) {
        a.firstDay = DateTimeExtensions::EquivalentWeekDay(a.firstDay, dayOfWeek);
        a.lastDay = DateTimeExtensions::EquivalentWeekDay(a.lastDay, dayOfWeek);
        UpdateObject(a);
    }
}

// Overwrites the room of all the rule's appointments, even where one had been given a room of its
// own. Compare ChangeAppointmentRuleTitleDescription, which spares individual texts.
void DataService::ChangeAppointmentRuleLocation(int appointmentRuleId, const std::optional<QString>& location)
{
    AppointmentRule rule = ReadByKey<AppointmentRule>(appointmentRuleId);
    rule.room = location;
    for (Appointment a : GetAppointments(rule)) {
        a.room = location;
        UpdateObject(a);
    }
    UpdateObject(rule);
}

// Sets the new times on the rule and all its appointments; times set for a single appointment
// before are lost, while its isDisconnected mark stays.
void DataService::ChangeAppointmentRuleTime(int appointmentRuleId, const TimeSpan& startTime,
                                            const TimeSpan& endTime)
{
    AppointmentRule rule = ReadByKey<AppointmentRule>(appointmentRuleId);
    rule.startTime = startTime;
    rule.endTime = endTime;
    UpdateObject(rule);
    for (Appointment a : GetAppointments(rule)) {
        a.startTime = startTime;
        a.endTime = endTime;
        UpdateObject(a);
    }
}

// Carries the new texts only into appointments that still show the rule's old ones. With a rule
// renamed from A to B, an appointment titled A becomes B, while one titled C keeps its title.
// Title and description are compared separately, so an own title does not hold back a new
// description.
void DataService::ChangeAppointmentRuleTitleDescription(int appointmentRuleId,
                                                        const std::optional<QString>& title,
                                                        const std::optional<QString>& description)
{
    AppointmentRule rule = ReadByKey<AppointmentRule>(appointmentRuleId);
    // The old texts have to be saved before the rule is changed, because the loop recognises
    // untouched appointments by them.
    const std::optional<QString> oldTitle = rule.title;
    const std::optional<QString> oldDescription = rule.description;
    rule.title = title;
    rule.description = description;
    for (Appointment a : GetAppointments(rule)) {
        if (a.descriptionShort == oldTitle) {
            a.descriptionShort = title;
        }
        if (a.descriptionLong == oldDescription) {
            a.descriptionLong = description;
        }
        UpdateObject(a);
    }
    UpdateObject(rule);
}

// Changes the rule alone. Appointments without a value of their own follow at once through
// IsDoubleLesson, and those with one keep it, so no rows need rewriting.
AppointmentRule DataService::SetAppointmentRuleIsDouble(int appointmentRuleId, bool isDouble)
{
    AppointmentRule rule = ReadByKey<AppointmentRule>(appointmentRuleId);
    rule.isDouble = isDouble;
    UpdateObject(rule);
    return rule;
}

// As with the double flag, the appointments are not rewritten; IsBlockingLessons reads the rule
// where an appointment has no value of its own.
AppointmentRule DataService::SetAppointmentRuleIsBlockingLessons(int appointmentRuleId,
                                                                 bool isBlockingLessons)
{
    AppointmentRule rule = ReadByKey<AppointmentRule>(appointmentRuleId);
    rule.cancelsLessons = isBlockingLessons;
    UpdateObject(rule);
    return rule;
}

namespace {
// Applies a change to those appointments of a rule that start on or after firstDay, and saves each
// one. The callback gets a copy by reference and must only alter it; the write happens here. The
// rule itself stays as it is, so afterwards it can differ from its later appointments.
template <class Change>
void ChangeFollowing(DataService& s, int appointmentRuleId, const DateTime& firstDay, Change change)
{
    const AppointmentRule rule = s.ReadByKey<AppointmentRule>(appointmentRuleId);
    for (Appointment a : s.GetAppointments(rule)) {
        // The start is compared with firstDay as given, including any time of day. With firstDay
        // at 10:00, an appointment stored at midnight of the same day would be left out.
        if (a.firstDay >= firstDay) {
            change(a);
            s.UpdateObject(a);
        }
    }
}
} // namespace

void DataService::ChangeAppointmentsDay(int appointmentRuleId, DayOfWeek dayOfWeek, const DateTime& firstDay)
{
    ChangeFollowing(*this, appointmentRuleId, firstDay, [&](Appointment& a) {
        a.firstDay = DateTimeExtensions::EquivalentWeekDay(a.firstDay, dayOfWeek);
        a.lastDay = DateTimeExtensions::EquivalentWeekDay(a.lastDay, dayOfWeek);
    });
}

void DataService::ChangeAppointmentsLocation(int appointmentRuleId, const std::optional<QString>& location,
                                             const DateTime& firstDay)
{
    ChangeFollowing(*this, appointmentRuleId, firstDay, [&](Appointment& a) { a.room = location; });
}

// Sets new times from firstDay on and marks the rows as departing from the rule if the times do.
void DataService::ChangeAppointmentsTime(int appointmentRuleId, const TimeSpan& startTime,
                                         const TimeSpan& endTime, const DateTime& firstDay)
{
    const AppointmentRule rule = ReadByKey<AppointmentRule>(appointmentRuleId);
    // One differing end is enough. For a rule from 8:00 to 9:00, setting 8:00 to 9:30 marks the
    // appointments, while 8:00 to 9:00 does not. A mark that is already set is never cleared here,
    // as it may stem from another day or room.
    const bool differs = startTime != rule.startTime || endTime != rule.endTime;
    ChangeFollowing(*this, appointmentRuleId, firstDay, [&](Appointment& a) {
        a.startTime = startTime;
        a.endTime = endTime;
        if (differs) {
            a.isDisconnected = true;
        }
    });
}

// Unlike the change for a whole rule, this replaces individual titles and descriptions too,
// without comparing them with the old ones.
void DataService::ChangeAppointmentsTitleDescription(int appointmentRuleId,
                                                     const std::optional<QString>& title,
                                                     const std::optional<QString>& description,
                                                     const DateTime& firstDay)
{
    ChangeFollowing(*this, appointmentRuleId, firstDay, [&](Appointment& a) {
        a.descriptionShort = title;
        a.descriptionLong = description;
    });
}

// Deletes an appointment and, if it was the last one, its rule as well, so that no rule is left
// without appointments. Of a rule with three appointments, the first two deletions leave it in
// place and the third removes it.
void DataService::DeleteAppointment(int appointmentId)
{
    const Appointment a = ReadByKey<Appointment>(appointmentId);
    const auto rules = m_tables.appointmentRules.Get();
    const bool ruleExists = std::any_of(
        rules->begin(), rules->end(), [&](const AppointmentRule& r) { return r.id == a.appointmentruleFK; });
    DeleteObject(a);
    if (ruleExists) {
        // Counted in the database after the deletion, so the row just removed is no longer
        // included. If the query yields no value, the rule is kept.
        const auto remaining = Sync().ExecuteScalar(
            u"SELECT COUNT(*) FROM \"Appointment\" WHERE \"appointmentruleFK\" = ?"_s, {a.appointmentruleFK});
        if (remaining && remaining->toInt() == 0) {
            // Read again from the database; if the rule is no longer there, nothing more is
            // deleted.
            if (const auto rule = TableMapping::Get<AppointmentRule>(Sync(), QVariant(a.appointmentruleFK))) {
                DeleteObject(*rule);
            }
        }
    }
}

// Goes through DeleteAppointment for each row, so the rule disappears too once none of its
// appointments is left. GetAppointments returns a list of its own, which keeps the loop valid
// while rows are being deleted.
void DataService::DeleteAppointments(int appointmentRuleId, const DateTime& firstDay)
{
    const AppointmentRule rule = ReadByKey<AppointmentRule>(appointmentRuleId);
    for (const Appointment& a : GetAppointments(rule)) {
        if (a.firstDay >= firstDay) {
            DeleteAppointment(a.id);
        }
    }
}

void DataService::DeleteAppointmentRule(int appointmentRuleId)
{
    DeleteObject(ReadByKey<AppointmentRule>(appointmentRuleId));
}

// The mark is set whether or not a reason is given, unlike in AcceptCancelDays, where a missing
// text means acceptance.
void DataService::CancelAppointment(int appointmentId, const std::optional<QString>& reason)
{
    Appointment a = ReadByKey<Appointment>(appointmentId);
    a.cancellation = reason;
    a.isCancelled = true;
    UpdateObject(a);
}

void DataService::AcceptAppointment(int appointmentId)
{
    Appointment a = ReadByKey<Appointment>(appointmentId);
    a.cancellation.reset();
    a.isCancelled = false;
    UpdateObject(a);
}

// Cancels or accepts all appointments that touch a day from firstDate to lastDate, both included,
// and returns them in their new state. An appointment reaching into the range is changed as a
// whole: one from 3 to 5 March is cancelled even if the range is only 5 March.
QList<Appointment> DataService::AcceptCancelDays(const DateTime& firstDate, const DateTime& lastDate,
                                                 const std::optional<QString>& text)
{
    // Accepting clears the reason (none, not an empty text) and the mark, as for one appointment.
    QList<Appointment> changed = GetAppointmentsBetween(firstDate, lastDate);
    for (Appointment& a : changed) {
        a.cancellation = text;
        a.isCancelled = text.has_value();
        UpdateObject(a);
    }
    return changed;
}

// Moves one appointment to a new date, time and room. The rule is read only to compare its double
// flag; it is not changed itself.
void DataService::RescheduleAppointment(int appointmentRuleId, int appointmentId, const DateTime& newDate,
                                        const TimeSpan& newStart, const TimeSpan& newEnd,
                                        const std::optional<QString>& room, bool isCourseAppointment,
                                        bool /*isTimeChanged*/, bool isDouble)
{
    const AppointmentRule rule = ReadByKey<AppointmentRule>(appointmentRuleId);
    Appointment a = ReadByKey<Appointment>(appointmentId);
    // Days from the new date back to the old start, rounded to whole days and taken before
    // firstDay is overwritten. From 10 to 13 March the shift is -3, so lastDay moves three days
    // later below and the span in days is kept.
    const double shift = std::nearbyint((a.firstDay - newDate.Date()).TotalDays());
    a.firstDay = newDate;
    a.startTime = newStart;
    a.lastDay = a.lastDay.AddDays(-shift).Date();
    a.endTime = newEnd;
    a.room = room;
    if (isCourseAppointment) {
        // A value equal to the rule's is stored as none, so that the lesson goes on following the
        // rule. With a double rule, true clears the own value and false is stored. Appointments
        // that are not lessons keep what they had.
        a.isDouble = isDouble == rule.isDouble ? std::nullopt : std::optional<bool>(isDouble);
    }
    UpdateObject(a);
}

std::optional<Appointment> DataService::GetAppointment(int id) const
{
    for (const Appointment& a : *m_tables.appointments.Get()) {
        if (a.id == id) {
            return a;
        }
    }
    return std::nullopt;
}

// None if the rule is not in the table; IsDoubleLesson and IsBlockingLessons treat that as false.
std::optional<AppointmentRule> DataService::GetAppointmentRule(const Appointment& appointment) const
{
    for (const AppointmentRule& r : *m_tables.appointmentRules.Get()) {
        if (r.id == appointment.appointmentruleFK) {
            return r;
        }
    }
    return std::nullopt;
}

QList<AppointmentRule> DataService::GetAppointmentRules(const Course& course) const
{
    QList<AppointmentRule> result;
    for (const AppointmentRule& r : *m_tables.appointmentRules.Get()) {
        if (r.courseFK == course.id) {
            result.append(r);
        }
    }
    return result;
}

// Returns copies in table order, not sorted by date. Callers can therefore change them freely, but
// have to save them with UpdateObject.
QList<Appointment> DataService::GetAppointments(const AppointmentRule& rule) const
{
    QList<Appointment> result;
    for (const Appointment& a : *m_tables.appointments.Get()) {
        if (a.appointmentruleFK == rule.id) {
            result.append(a);
        }
    }
    return result;
}

// Lessons come grouped by rule, not in order of date across the course. Blocking is checked
// without the rule, so cancelled lessons stay in the list even with removeBlocked.
QList<Appointment> DataService::GetAppointments(const Course& course, bool removeBlocked) const
{
    QList<Appointment> result;
    for (const AppointmentRule& rule : GetAppointmentRules(course)) {
        const QList<Appointment> own = GetAppointments(rule);
        result.append(removeBlocked ? RemoveBlockedAppointments(own, false) : own);
    }
    return result;
}

// Includes appointments of several days on each day they touch. With removeBlocked the rule is
// checked as well, since a day mixes lessons with other appointments.
QList<Appointment> DataService::GetAppointments(const DateTime& date, bool removeBlocked) const
{
    QList<Appointment> result;
    for (const Appointment& a : *m_tables.appointments.Get()) {
        if (a.HitsDate(date)) {
            result.append(a);
        }
    }
    return removeBlocked ? RemoveBlockedAppointments(result, true) : result;
}

// Every appointment that touches a day of the range, once, in the order of the first such day.
QList<Appointment> DataService::GetAppointmentsBetween(const DateTime& from, const DateTime& to) const
{
    const auto appointments = m_tables.appointments.Get();
    QList<Appointment> result;
    QSet<std::int32_t> listed;
    // Compares dates only, so the last day counts even if from has a later time than to: from 3
    // March 10:00 to 5 March 8:00 still covers 5 March. If from lies after to, the result is
    // empty.
    for (DateTime d = from; d.Date() <= to.Date(); d = d.AddDays(1)) {
        for (const Appointment& a : *appointments) {
            if (a.HitsDate(d) && !listed.contains(a.id)) {
                listed.insert(a.id);
                result.append(a);
            }
        }
    }
    return result;
}

std::optional<BlockerEvents> DataService::GetBlockerEvent(const DateTime& start, const DateTime& end,
                                                          std::optional<std::int32_t> except) const
{
    return LessonBlocking::FindBlocker(*m_tables.blockerEvents.Get(), start, end, except);
}

bool DataService::IsBlocked(const DateTime& start, const DateTime& end,
                            std::optional<std::int32_t> except) const
{
    return !GetBlockerEvent(start, end, except).has_value();
}

// Filters the list and keeps its order. Without checkRule, a cancelled lesson is kept and others
// stay if no blocker is found for their time. With checkRule, LessonBlocking::IsHidden decides
// from the appointment and its rule together, and an appointment without a rule is dropped.
QList<Appointment> DataService::RemoveBlockedAppointments(const QList<Appointment>& list,
                                                          bool checkRule) const
{
    const auto rules = m_tables.appointmentRules.Get();
    const auto blockers = m_tables.blockerEvents.Get();
    QList<Appointment> kept;
    for (const Appointment& a : list) {
        if (!checkRule) {
            // The appointment's own id goes along as the exception, so that it is not taken as its
            // own blocker.
            if (LessonBlocking::IsCancelledLesson(a) ||
                !LessonBlocking::FindBlocker(*blockers, a.FirstDayWithTime(), a.LastDayWithTime(), a.id)) {
                kept.append(a);
            }
            continue;
        }
        const auto rule = std::find_if(rules->begin(), rules->end(),
                                       [&](const AppointmentRule& r) { return r.id == a.appointmentruleFK; });
        if (rule != rules->end() && !LessonBlocking::IsHidden(a, *rule, *blockers)) {
            kept.append(a);
        }
    }
    return kept;
}

// An own value counts even if it is false: a lesson set to false under a double rule is single.
// Without an own value the rule decides, and without a rule the answer is false.
bool DataService::IsDoubleLesson(const Appointment& appointment) const
{
    if (appointment.isDouble) {
        return *appointment.isDouble;
    }
    const auto rule = GetAppointmentRule(appointment);
    return rule && rule->isDouble;
}

bool DataService::IsBlockingLessons(const Appointment& appointment) const
{
    if (appointment.cancelsLessons) {
        return *appointment.cancelsLessons;
    }
    const auto rule = GetAppointmentRule(appointment);
    return rule && rule->cancelsLessons;
}

// Builds the entries for the given days from two sources: the visible appointments, each joined
// with its rule and course, and the birthdays of students. An appointment of several days is
// listed once for each given day it touches. Without days the result is empty.
QList<CourseAppointmentAppointmentRuleAggregate>
DataService::GetCourseAppointmentAppointmentRules(const std::optional<QList<DateTime>>& days) const
{
    QList<CourseAppointmentAppointmentRuleAggregate> entries;
    if (!days || days->isEmpty()) {
        return entries;
    }
    // Students can be in several courses, so they are collected once each; otherwise a birthday
    // would show up once per course. Those without a birthday are left out before the loop over
    // the days.
    QList<Student> candidates;
    QSet<int> seen;
    for (const Course& course : GetCourses(false, false)) {
        for (const Student& student : GetStudents(course.id)) {
            if (!seen.contains(student.id)) {
                seen.insert(student.id);
                if (student.birthday && !student.birthday->isEmpty()) {
                    candidates.append(student);
                }
            }
        }
    }
    const auto rules = m_tables.appointmentRules.Get();
    // Stored in every entry as the start of the whole range, not as the day of that entry.
    const DateTime firstDay = days->first();
    for (const DateTime& d : *days) {
        for (const Appointment& a : GetAppointments(d, true)) {
            const auto rule = std::find_if(rules->begin(), rules->end(), [&](const AppointmentRule& r) {
                return r.id == a.appointmentruleFK;
            });
            if (rule == rules->end()) {
                throw InvalidOperationError(u"Appointment %1 has no rule"_s.arg(a.id));
            }
            // Only rules with a courseFK get a course; other appointments carry none.
            entries.append({rule->courseFK ? GetCourse(*rule->courseFK) : std::nullopt, a, *rule, false,
                            false, firstDay});
        }
        // Birthday entries are shown only, never stored; their ids only tell them apart.
        QRandomGenerator random(static_cast<quint32>(d.Ticks() / TimeSpan::TicksPerDay));
        for (const Student& student : candidates) {
            const std::optional<DateTime> birthday = student.GetBirthday();
            // Only month and day are compared, so the birthday recurs every year. Someone born on
            // 29 February gets an entry only if that very date is among the days.
            if (!birthday || birthday->Month() != d.Month() || birthday->Day() != d.Day()) {
                continue;
            }
            // The random numbers are seeded with the day number, so the ids of a day repeat from
            // call to call as long as the same students match in the same order. Each match draws
            // two numbers, first for the appointment and then for the rule; changing that order
            // changes the ids.
            Appointment appointment;
            appointment.id =
                static_cast<std::int32_t>(random.bounded(std::numeric_limits<std::int32_t>::max()));
            appointment.descriptionShort =
                Resources::Format(Resources::StudentHasBirthdayText(), StudentExtensions::FullName(student));
            appointment.firstDay = DateTime(d.Year(), d.Month(), d.Day());
            appointment.lastDay = appointment.firstDay.AddDays(1);
            appointment.isAllDay = true;
            AppointmentRule rule;
            rule.id = static_cast<std::int32_t>(random.bounded(std::numeric_limits<std::int32_t>::max()));
            rule.firstDay = appointment.firstDay;
            rule.lastDay = appointment.lastDay;
            rule.isAllDay = true;
            entries.append({std::nullopt, appointment, rule, true, false, firstDay});
        }
        // Sorts all entries collected so far, with all-day ones first: an all-day entry of 5 March
        // comes before a timed one of 4 March. Within both groups firstDay decides. The start time
        // is not compared, so equal days keep their previous order, which needs the stable sort.
        std::stable_sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) {
            if (x.AppointmentRule.isAllDay != y.AppointmentRule.isAllDay) {
                return x.AppointmentRule.isAllDay;
            }
            return x.Appointment.firstDay < y.Appointment.firstDay;
        });
    }
    return entries;
}

// Finds the earliest start and the latest end over the course's appointments; the two can come
// from different ones. Both stay empty if the course has no rules or no appointments. Cancelled
// and blocked lessons count as well.
void DataService::GetPeriod(const Course& course, std::optional<DateTime>& start,
                            std::optional<DateTime>& end) const
{
    start.reset();
    end.reset();
    // Read in the table: copied out of it first, the course's appointments were most of what a
    // student's pane spent on the titles of the terms it lists.
    QVarLengthArray<std::int32_t, 8> rules;
    const auto allRules = m_tables.appointmentRules.Get();
    for (const AppointmentRule& r : *allRules) {
        if (r.courseFK == course.id) {
            rules.append(r.id);
        }
    }
    if (rules.isEmpty()) {
        return;
    }
    const auto appointments = m_tables.appointments.Get();
    for (const Appointment& a : *appointments) {
        if (!rules.contains(a.appointmentruleFK)) {
            continue;
        }
        // Day and time are stored apart and must be added before comparing, or two lessons on the
        // same day could not be told apart.
        const DateTime first = a.firstDay + a.startTime;
        const DateTime last = a.lastDay + a.endTime;
        if (!start || first < *start) {
            start = first;
        }
        if (!end || last > *end) {
            end = last;
        }
    }
}

std::optional<Appointment> DataService::GetAppointment(const Attendance& attendance) const
{
    return GetAppointment(attendance.appointmentFK);
}

// Follows the grading record of this member and criterion to its attendance, and from there to the
// appointment. The result is none if any link is missing, including a record that has no
// attendance.
std::optional<Appointment> DataService::GetAppointment(const CourseMembership& membership,
                                                       const GradingCriteria& criteria) const
{
    const auto records = m_tables.gradingRecords.Get();
    const auto record = std::find_if(records->begin(), records->end(), [&](const GradingRecord& r) {
        return r.coursemembershipFK == membership.id && r.gradingcriteriaFK == criteria.id;
    });
    if (record == records->end() || !record->attendanceFK) {
        return std::nullopt;
    }
    for (const Attendance& attendance : *m_tables.attendances.Get()) {
        if (attendance.coursemembershipFK == membership.id && attendance.id == *record->attendanceFK) {
            return GetAppointment(attendance);
        }
    }
    return std::nullopt;
}

// An unknown attendance, or one whose appointment is not found, counts as not double.
bool DataService::IsDoubleLessonByAttendance(int attendanceId) const
{
    for (const Attendance& attendance : *m_tables.attendances.Get()) {
        if (attendance.id == attendanceId) {
            const auto appointment = GetAppointment(attendance);
            return appointment && IsDoubleLesson(*appointment);
        }
    }
    return false;
}

} // namespace vellora
