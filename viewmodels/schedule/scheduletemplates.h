#pragma once

#include <QString>

// The template names of the dialogs this feature opens: its callers show them by these names, and
// the dialog control factory turns each into the control it builds.
namespace vellora::ScheduleTemplates {

inline constexpr QLatin1String AddLesson("AddLessonTemplate");
inline constexpr QLatin1String AddAppointment("AddAppointmentTemplate");
inline constexpr QLatin1String AcceptCancelDays("AcceptCancelDaysTemplate");
inline constexpr QLatin1String CancelAppointment("CancelAppointmentTemplate");
inline constexpr QLatin1String ChangeLessonPlanQuick("ChangeLessonPlanQuickTemplate");
inline constexpr QLatin1String EditAppointmentTitleNotes("EditAppointmentTitleNotesTemplate");
inline constexpr QLatin1String EditAppointmentRuleTitleNotes("EditAppointmentRuleTitleNotesTemplate");
inline constexpr QLatin1String EditAppointmentsTitleNotes("EditAppointmentsTitleNotesTemplate");
inline constexpr QLatin1String ScheduleOptions("ScheduleOptionsTemplate");
inline constexpr QLatin1String ConnectToCalendar("ConnectToCalendarTemplate");
inline constexpr QLatin1String ChooseCalendars("ChooseCalendarsTemplate");

} // namespace vellora::ScheduleTemplates
