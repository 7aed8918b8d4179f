/*
 * Fixes the strings by which dialogs are requested and registered, so that both sides share one
 * constant and a misspelt name fails to compile. Each value is its constant's name followed by
 * "Template", the ending that ContentDialogViewModelBase::DataTemplate also produces. The strings
 * carry no namespace, so a new one has to differ from those of the other features too. As inline
 * constants over string literals they can be included widely without copies or start-up work.
 */
#pragma once

#include <QString>

// The template names of the dialogs, by the feature that opens them: its callers show them by these
// names, its composition registers them with their controls' files, and the dialog control factory
// turns each into the control it builds.

namespace vellora::ShellTemplates {
inline constexpr QLatin1String CheckLoginPassword("CheckLoginPasswordTemplate");
} // namespace vellora::ShellTemplates

namespace vellora::HomeTemplates {
// "Dialog" is part of the name here and stays in the string: AddAttendanceDialogTemplate and
// AddAttendanceTemplate would be two different templates.
inline constexpr QLatin1String AddAttendanceDialog("AddAttendanceDialogTemplate");
} // namespace vellora::HomeTemplates

namespace vellora::CourseTemplates {
inline constexpr QLatin1String AddCourse("AddCourseTemplate");
inline constexpr QLatin1String EditCourse("EditCourseTemplate");
inline constexpr QLatin1String DeleteCourse("DeleteCourseTemplate");
inline constexpr QLatin1String AttendanceLegend("AttendanceLegendTemplate");
inline constexpr QLatin1String ChooseTerm("ChooseTermTemplate");
inline constexpr QLatin1String ExportCourseToExcel("ExportCourseToExcelTemplate");
} // namespace vellora::CourseTemplates

namespace vellora::StudentTemplates {
inline constexpr QLatin1String AddStudent("AddStudentTemplate");
inline constexpr QLatin1String StudentsPicker("StudentsPickerTemplate");
inline constexpr QLatin1String ImportStudents("ImportStudentsTemplate");
// Also what EditStudentNameViewModel derives from its class name.
inline constexpr QLatin1String EditStudentName("EditStudentNameTemplate");
// Adding and editing have separate names, so a change to one of these strings leaves the other
// dialog's lookup as it was.
inline constexpr QLatin1String AddContactInfo("AddContactInfoTemplate");
inline constexpr QLatin1String EditContactInfo("EditContactInfoTemplate");
} // namespace vellora::StudentTemplates

namespace vellora::ScheduleTemplates {
inline constexpr QLatin1String AddLesson("AddLessonTemplate");
inline constexpr QLatin1String AddAppointment("AddAppointmentTemplate");
inline constexpr QLatin1String AcceptCancelDays("AcceptCancelDaysTemplate");
inline constexpr QLatin1String CancelAppointment("CancelAppointmentTemplate");
inline constexpr QLatin1String ChangeLessonPlanQuick("ChangeLessonPlanQuickTemplate");
// The next three names are easily confused: the second adds "Rule" and the third differs from the
// first by a single "s". Since they share one type, a mix-up compiles and asks for another
// dialog's template.
inline constexpr QLatin1String EditAppointmentTitleNotes("EditAppointmentTitleNotesTemplate");
inline constexpr QLatin1String EditAppointmentRuleTitleNotes("EditAppointmentRuleTitleNotesTemplate");
inline constexpr QLatin1String EditAppointmentsTitleNotes("EditAppointmentsTitleNotesTemplate");
inline constexpr QLatin1String ScheduleOptions("ScheduleOptionsTemplate");
inline constexpr QLatin1String ConnectToCalendar("ConnectToCalendarTemplate");
inline constexpr QLatin1String ChooseCalendars("ChooseCalendarsTemplate");
} // namespace vellora::ScheduleTemplates

namespace vellora::SyncTemplates {
inline constexpr QLatin1String SyncInProgressDialog("SyncInProgressDialogTemplate");
inline constexpr QLatin1String ChangePassword("ChangePasswordTemplate");
inline constexpr QLatin1String WebDavLogin("WebDavLoginTemplate");
} // namespace vellora::SyncTemplates

namespace vellora::LessonTemplates {
inline constexpr QLatin1String EditAttendance("EditAttendanceTemplate");
inline constexpr QLatin1String EditAttendanceRemark("EditAttendanceRemarkTemplate");
inline constexpr QLatin1String ChooseOneNotePage("ChooseOneNotePageTemplate");
} // namespace vellora::LessonTemplates

namespace vellora::GradingTemplates {
inline constexpr QLatin1String AddGradingKey("AddGradingKeyTemplate");
// The names have to be compared whole: EditGradingCriteria is also the beginning of
// EditGradingCriteriaWeight, and only what follows it tells the two strings apart.
inline constexpr QLatin1String CreateGradingCriteria("CreateGradingCriteriaTemplate");
inline constexpr QLatin1String EditGradingCriteria("EditGradingCriteriaTemplate");
inline constexpr QLatin1String EditFinalScore("EditFinalScoreTemplate");
inline constexpr QLatin1String EditGradingCriteriaWeight("EditGradingCriteriaWeightTemplate");
inline constexpr QLatin1String ChooseGrade("ChooseGradeTemplate");
inline constexpr QLatin1String OverwriteGrade("OverwriteGradeTemplate");
// These two differ only by "AtDate" in the middle, so a match on the beginning or the ending alone
// would not separate them.
inline constexpr QLatin1String AddGradeDialog("AddGradeDialogTemplate");
inline constexpr QLatin1String AddGradeAtDateDialog("AddGradeAtDateDialogTemplate");
inline constexpr QLatin1String SelectStudentsToGrade("SelectStudentsToGradeTemplate");
inline constexpr QLatin1String SelectStudentsNotYetGraded("SelectStudentsNotYetGradedTemplate");
} // namespace vellora::GradingTemplates

namespace vellora::ChecklistTemplates {
// The two names for adding contain "Dialog" while EditChecklist does not, so a string cannot be
// worked out from its neighbour's pattern; use the constant.
inline constexpr QLatin1String AddChecklistDialog("AddChecklistDialogTemplate");
inline constexpr QLatin1String AddTodoListDialog("AddTodoListDialogTemplate");
inline constexpr QLatin1String EditChecklist("EditChecklistTemplate");
} // namespace vellora::ChecklistTemplates

namespace vellora::SettingsTemplates {
// A view model that derives its template name must keep its class name in step with the string:
// FeedbackViewModel would give FeedbackTemplate, and renaming the class would change the result
// without a compile error.
inline constexpr QLatin1String Feedback("FeedbackTemplate");
inline constexpr QLatin1String UpdateHistoryDialog("UpdateHistoryDialogTemplate");
} // namespace vellora::SettingsTemplates
