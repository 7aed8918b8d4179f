#pragma once

#include <QObject>
#include <QVariantMap>

namespace vellora::gallery {

// The schedule page over the demo school in the calendar mode given (0 day, 1 Monday to Friday,
// 2 week, 3 month), on a fixed week with a cancelled lesson and an all-day appointment.
QVariantMap ScheduleProperties(QObject& owner, int calendarMode);

// The Monday-to-Friday schedule with one of its dialogs open over it.
QVariantMap AddLessonDialogProperties(QObject& owner);
QVariantMap AddAppointmentDialogProperties(QObject& owner);
QVariantMap CancelDaysDialogProperties(QObject& owner);
QVariantMap CancelLessonDialogProperties(QObject& owner);
QVariantMap TitleNotesDialogProperties(QObject& owner);
QVariantMap LessonPlanQuickDialogProperties(QObject& owner);
QVariantMap ScheduleOptionsDialogProperties(QObject& owner);

// The week with the events of a connected Google calendar beside the lessons, the connect and the
// calendar choice dialogs, and the page menu with the calendar's entries.
QVariantMap CloudWeekProperties(QObject& owner);
QVariantMap ConnectCalendarDialogProperties(QObject& owner);
QVariantMap ChooseCalendarsDialogProperties(QObject& owner);
QVariantMap SchedulePageMenuProperties(QObject& owner);

// The dialogs a change of a weekly lesson opens from its menu, one per kind and scope, as the
// program's dialog service shows them.
enum class ScopeDialog
{
    DayOfOccurrence,
    DayOfSeries,
    TimeOfSeries,
    LocationFromHere,
    DeleteOccurrence,
    DeleteSeries,
    DeleteFromHere,
};
QVariantMap ScopeDialogProperties(QObject& owner, ScopeDialog dialog);
// The week with a weekly lesson's menu open: each change with its scopes indented below it.
QVariantMap ScopeMenuProperties(QObject& owner);

} // namespace vellora::gallery
