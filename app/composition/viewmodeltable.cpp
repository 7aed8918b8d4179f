/*
 * Holds two lists about the view models of the program: their names with the lifetime each one
 * has, and the subset that is made outside the container. Both are built on the first call and
 * handed out by reference, so callers share one copy. The first list is written as plain strings,
 * which the compiler cannot check, and the second is derived from the types themselves. The view
 * model headers are included for that second list, as the strings need none. Every type in the
 * second list is also named in the first, so a change to one usually means looking at the other.
 */
#include "feature.h"

#include "viewmodels/checklists/checklistitemviewmodels.h"
#include "viewmodels/checklists/checklistssettingsviewmodel.h"
#include "viewmodels/checklists/checklistviewmodels.h"
#include "viewmodels/common/masterdetailviewmodel.h"
#include "viewmodels/coursemembers/editattendanceviewmodel.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/courses/choosetermviewmodel.h"
#include "viewmodels/courses/coursedetailviewmodel.h"
#include "viewmodels/courses/courseselectionviewmodel.h"
#include "viewmodels/courses/coursesortingviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/courses/editcourseviewmodel.h"
#include "viewmodels/courses/studentperformancecells.h"
#include "viewmodels/courses/studentperformanceviewmodel.h"
#include "viewmodels/courses/studentsperformanceviewmodel.h"
#include "viewmodels/grading/addgradedialogviewmodel.h"
#include "viewmodels/grading/choosegradeviewmodels.h"
#include "viewmodels/grading/gradingkeyviewmodels.h"
#include "viewmodels/home/addattendancedialogviewmodel.h"
#include "viewmodels/home/agendaitemviewmodel.h"
#include "viewmodels/home/agendaviewmodel.h"
#include "viewmodels/lesson/selectonenotepageviewmodel.h"
#include "viewmodels/schedule/acceptcanceldaysviewmodel.h"
#include "viewmodels/schedule/addappointmentviewmodel.h"
#include "viewmodels/schedule/addlessonviewmodel.h"
#include "viewmodels/schedule/agendamenuitemscreator.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/schedule/changelessonplanquickviewmodel.h"
#include "viewmodels/studentpages/studentdetailviewmodel.h"
#include "viewmodels/students/studentdetailcontactinfoviewmodel.h"
#include "viewmodels/students/studentsortingviewmodel.h"
#include "viewmodels/students/studenttoimportviewmodel.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace vellora::composition {

// Returns the names in a fixed order, first the shared ones and then the transient ones. The
// lifetime is not written beside a name but follows from the list it stands in, so moving a name
// from one list to the other is all it takes to change its lifetime here. This table registers
// nothing itself: ComposeSync, for example, registers SyncSettingsViewModel with Shared and
// WebDavLoginViewModel with Transient, and the two names stand in the matching lists. A change of
// lifetime has to be made in both places, or the table and the registration disagree.
const std::vector<ViewModelName>& ProgramViewModels()
{
    // The lambda is called on the spot by the parentheses after its closing brace, which lets the
    // vector be filled step by step and still be const. Because the variable is a local static,
    // the work is done once, on the first call, and threads that arrive during that call wait
    // until it is done. The string lists are locals of the lambda and are gone afterwards; only
    // the finished vector stays. A misspelt name compiles without complaint, so a renamed class
    // has to be renamed here by hand.
    static const std::vector<ViewModelName> names = [] {
        // One for the whole run.
        const QStringList shared{
            u"MainViewModel"_s,
            u"SearchViewModel"_s,
            u"ContactPresetsViewModel"_s,
            u"ScheduleViewModel"_s,
            u"SettingsViewModel"_s,
            u"FeedbackViewModel"_s,
            u"SyncSettingsViewModel"_s,
            u"NotificationsSettingsViewModel"_s,
            u"OptionsSettingsViewModel"_s,
            u"ImportStudentsSettingsViewModel"_s,
            u"UpdateHistoryViewModel"_s,
            u"DebugSettingsViewModel"_s,
            u"StudentsMasterDetailViewModel"_s,
            u"LessonsMasterDetailViewModel"_s,
            u"CoursesMasterDetailViewModel"_s,
            u"AgendaViewModel"_s,
            u"AgendaMenuItemsCreator"_s,
            u"ShellSyncSettingsViewModel"_s,
        };
        // Made anew on every resolution.
        const QStringList transient{
            u"ManageOnlineBackupsViewModel"_s,
            u"CloudFileViewModel"_s,
            u"ChecklistsSettingsViewModel"_s,
            u"CourseViewModel"_s,
            u"EditCourseViewModel"_s,
            u"StudentViewModel"_s,
            u"StudentInCourseViewModel"_s,
            u"AddStudentToCourseViewModel"_s,
            u"AddCourseViewModel"_s,
            u"ContinueCourseViewModel"_s,
            u"EmailContactViewModel"_s,
            u"LessonPlaningViewModel"_s,
            u"AddAppointmentViewModel"_s,
            u"RescheduleAppointmentViewModel"_s,
            u"HolidayViewModel"_s,
            u"AppointmentViewModel"_s,
            u"DayViewModel"_s,
            u"AttendanceViewModel"_s,
            u"AttendancesViewModel"_s,
            u"EditAttendanceViewModel"_s,
            u"AddGradeDialogViewModel"_s,
            u"AddAttendanceDialogViewModel"_s,
            u"RemarksViewModel"_s,
            u"EditRemarkViewModel"_s,
            u"StudentInCourseRemarkViewModel"_s,
            u"StudentInCourseRemarksViewModel"_s,
            u"GradingCategoryViewModel"_s,
            u"EditGradingCategoryViewModel"_s,
            u"EditFinalScoreViewModel"_s,
            u"AddChildGradingCategoryViewModel"_s,
            u"AddGradeViewModel"_s,
            u"ChooseGradeViewModel"_s,
            u"GradingTreeViewModel"_s,
            u"GradeViewModel"_s,
            u"GradeToChooseViewModel"_s,
            u"AttendanceListViewModel"_s,
            u"AttendanceListItemViewModel"_s,
            u"ChecklistViewModel"_s,
            u"ChecklistItemViewModel"_s,
            u"TodoListViewModel"_s,
            u"TodoListItemViewModel"_s,
            u"AddTodoListViewModel"_s,
            u"AddPreparationListViewModel"_s,
            u"DummySelectionItemViewModel"_s,
            u"TimeFilterViewModel"_s,
            u"StudentsPickerViewModel"_s,
            u"StudentToImportViewModel"_s,
            u"StudentsPerformanceViewModel"_s,
            u"StudentPerformanceViewModel"_s,
            u"StudentPerformanceGradeViewModel"_s,
            u"StudentInCourseGradesViewModel"_s,
            u"StudentInCourseGradeNodeViewModel"_s,
            u"OverwriteGradeViewModel"_s,
            u"CommandViewModel"_s,
            u"ChangePasswordViewModel"_s,
            u"ExportCourseToExcelViewModel"_s,
            u"DeleteTermViewModel"_s,
            u"EditSeatingPlanViewModel"_s,
            u"CourseAppointmentAttendancesViewModel"_s,
            u"CourseAppointmentLessonPlanningViewModel"_s,
            u"CourseAppointmentPreparationsViewModel"_s,
            u"CourseAppointmentGradingViewModel"_s,
            u"StudentInCourseAppointmentGradeViewModel"_s,
            u"CourseAppointmentGradeViewModel"_s,
            u"ChooseGradingCategoryViewModel"_s,
            u"GradeToContinueViewModel"_s,
            u"ProgressDialogViewModel"_s,
            u"SelectOneNotePageViewModel"_s,
            u"OneNoteNotebookViewModel"_s,
            u"OneNotePageViewModel"_s,
            u"OneNoteSectionViewModel"_s,
            u"AcceptCancelDaysViewModel"_s,
            u"OneNoteFileTagViewModel"_s,
            u"RemarkStatusViewModel"_s,
            u"RemarkStatusSumViewModel"_s,
            u"ChooseRemarkStatusPictureViewModel"_s,
            u"StudentPerformanceCellViewModel"_s,
            u"StudentPerformanceGradeCellViewModel"_s,
            u"ChooseCalendarsViewModel"_s,
            u"ChangeLessonPlanQuickViewModel"_s,
            u"AboutSettingsViewModel"_s,
            u"CheckLoginPasswordViewModel"_s,
            u"CourseAppointmentViewModel"_s,
            u"AddLessonViewModel"_s,
            u"PhoneContactViewModel"_s,
            u"ChangeAppointmentLocationViewModel"_s,
            u"ChangeAppointmentRuleLocationViewModel"_s,
            u"ChangeAppointmentsLocationViewModel"_s,
            u"ChangeAppointmentDayViewModel"_s,
            u"ChangeAppointmentRuleDayViewModel"_s,
            u"ChangeAppointmentsDayViewModel"_s,
            u"ChangeAppointmentTimeViewModel"_s,
            u"ChangeAppointmentRuleTimeViewModel"_s,
            u"ChangeAppointmentsTimeViewModel"_s,
            u"DeleteAppointmentViewModel"_s,
            u"DeleteAppointmentRuleViewModel"_s,
            u"DeleteAppointmentsViewModel"_s,
            u"EditAppointmentTitleNotesViewModel"_s,
            u"EditAppointmentRuleTitleNotesViewModel"_s,
            u"EditAppointmentsTitleNotesViewModel"_s,
            u"EditStudentViewModel"_s,
            u"AddChecklistViewModel"_s,
            u"ChooseTermViewModel"_s,
            u"RemoveOverwrittenGradeViewModel"_s,
            u"WebDavLoginViewModel"_s,
            u"AddGradingKeyViewModel"_s,
            u"EditGradingKeyViewModel"_s,
            u"GradingKeysViewModel"_s,
            u"GradingKeyViewModel"_s,
            u"GradingKeySelectionViewModel"_s,
            u"ChoosePointsViewModel"_s,
            u"StudentItemViewModel"_s,
            u"StudentDetailViewModel"_s,
            u"StudentDetailTermViewModel"_s,
            u"StudentSortingViewModel"_s,
            u"ItemFilterViewModel"_s,
            u"ItemFilterCourseViewModel"_s,
            u"StudentDetailGradesViewModel"_s,
            u"StudentAvatarViewModel"_s,
            u"StudentDetailContactInfoViewModel"_s,
            u"PhoneContactInfoViewModel"_s,
            u"EmailContactInfoViewModel"_s,
            u"AddressContactInfoViewModel"_s,
            u"StudentDetailGradeViewModel"_s,
            u"CourseSelectionViewModel"_s,
            u"StudentDetailHeaderViewModel"_s,
            u"CourseTermViewModel"_s,
            u"StudentDetailAttendanceSumViewModel"_s,
            u"StudentDetailAttendanceRemarkStatusSumViewModel"_s,
            u"StudentDetailLessonsViewModel"_s,
            u"StudentDetailLessonViewModel"_s,
            u"StudentDetailRemarkStatusViewModel"_s,
            u"EditEmailContactInfoViewModel"_s,
            u"EditPhoneContactInfoViewModel"_s,
            u"AddEmailContactInfoViewModel"_s,
            u"AddPhoneContactInfoViewModel"_s,
            u"EditStudentNameViewModel"_s,
            u"LessonItemViewModel"_s,
            u"LessonDetailViewModel"_s,
            u"LessonSortingViewModel"_s,
            u"LessonDetailHeaderViewModel"_s,
            u"RemarkStatusCellViewModel"_s,
            u"LessonDetailTableViewModel"_s,
            u"LessonDetailStudentRowViewModel"_s,
            u"LessonDetailStudentCellViewModel"_s,
            u"StudentCellViewModel"_s,
            u"AttendanceStatusCellViewModel"_s,
            u"HomeworkStatusCellViewModel"_s,
            u"MaterialStatusCellViewModel"_s,
            u"RemarksStatusCellViewModel"_s,
            u"GradeCellViewModel"_s,
            u"LessonDetailStudentHeaderViewModel"_s,
            u"LessonDetailStudentGradeHeaderViewModel"_s,
            u"CourseItemViewModel"_s,
            u"CourseDetailViewModel"_s,
            u"CourseSortingViewModel"_s,
            u"CourseDetailHeaderViewModel"_s,
            u"CourseDetailGradingTreeViewModel"_s,
            u"CourseDetailGradingCategoryViewModel"_s,
            u"CourseDetailTermViewModel"_s,
            u"StudentPerformanceHeaderViewModel"_s,
            u"AddGradeAtDateDialogViewModel"_s,
            u"LessonDetailSeatingPlanViewModel"_s,
            u"SetupAutoSyncViewModel"_s,
            u"AgendaItemDayViewModel"_s,
            u"AgendaItemAppointmentViewModel"_s,
            u"EditReusableRemarksViewModel"_s,
        };
        // Nothing removes duplicates on the way into this vector. A name entered twice gives two
        // entries, and a name that stands in both lists gives one entry as Singleton and another
        // as Transient, so a new name belongs in exactly one of them.
        std::vector<ViewModelName> all;
        // The shared names go in first and take the front of the vector. There are eighteen of
        // them, at positions 0 to 17: MainViewModel is at 0 and SyncSettingsViewModel, the seventh
        // in its list, at 6, each with Lifetime::Singleton. Adding a shared name therefore moves
        // all the transient entries one place back, so positions should not be relied on by
        // callers.
        for (const QString& name : shared) {
            all.push_back({name, Lifetime::Singleton});
        }
        // The transient names follow in the order written. ManageOnlineBackupsViewModel, the first
        // of them, lands at position 18 and CloudFileViewModel at 19, both with
        // Lifetime::Transient. Some of these are also in ViewModelsMadeOutsideTheContainer(); they
        // are not left out here, so a caller that wants only the ones the container makes has to
        // subtract that set.
        for (const QString& name : transient) {
            all.push_back({name, Lifetime::Transient});
        }
        // Ends the lambda and gives its result to the static, which is const from then on; no
        // later code can add a name through the reference that callers get.
        return all;
    }();
    // The reference stays valid after the call, since the static lives until the program shuts
    // down. Later calls come straight here without building anything.
    return names;
}

// Names the view models that other code creates itself, as opposed to those resolved from the
// container. It is a set, so a type listed twice counts once, its iteration order means nothing,
// and a lookup by name does not walk the list. Removing or renaming a class listed here stops the
// build until the entry is changed, which the strings of ProgramViewModels() cannot do. The check
// goes one way only: a class that starts to be made outside the container is not noticed and has
// to be added by hand. Two shared names, AgendaViewModel and AgendaMenuItemsCreator, are in here
// too, so being shared does not imply being made by the container.
const QSet<QString>& ViewModelsMadeOutsideTheContainer()
{
    // Named through their types, so that the list cannot name a view model that is not built.
    static const QSet<QString> names{
        TypeName<AgendaViewModel>(),
        TypeName<AgendaMenuItemsCreator>(),
        TypeName<EditCourseViewModel>(),
        TypeName<AddAppointmentViewModel>(),
        TypeName<AppointmentViewModel>(),
        TypeName<AttendanceViewModel>(),
        TypeName<AddAttendanceDialogViewModel>(),
        TypeName<StudentInCourseRemarkViewModel>(),
        TypeName<StudentInCourseRemarksViewModel>(),
        TypeName<ChooseGradeViewModel>(),
        TypeName<GradeToChooseViewModel>(),
        TypeName<AttendanceListViewModel>(),
        TypeName<AttendanceListItemViewModel>(),
        TypeName<ChecklistViewModel>(),
        TypeName<ChecklistItemViewModel>(),
        TypeName<TodoListViewModel>(),
        TypeName<TodoListItemViewModel>(),
        TypeName<DummySelectionItemViewModel>(),
        TypeName<TimeFilterViewModel>(),
        TypeName<StudentToImportViewModel>(),
        TypeName<StudentPerformanceViewModel>(),
        TypeName<StudentPerformanceGradeViewModel>(),
        TypeName<GradeToContinueViewModel>(),
        TypeName<OneNoteNotebookViewModel>(),
        TypeName<OneNotePageViewModel>(),
        TypeName<OneNoteSectionViewModel>(),
        TypeName<AcceptCancelDaysViewModel>(),
        TypeName<StudentPerformanceCellViewModel>(),
        TypeName<StudentPerformanceGradeCellViewModel>(),
        TypeName<ChangeLessonPlanQuickViewModel>(),
        TypeName<AddLessonViewModel>(),
        TypeName<ChooseTermViewModel>(),
        TypeName<GradingKeySelectionViewModel>(),
        TypeName<ChoosePointsViewModel>(),
        TypeName<StudentDetailViewModel>(),
        TypeName<StudentDetailTermViewModel>(),
        TypeName<StudentSortingViewModel>(),
        TypeName<ItemFilterViewModel>(),
        TypeName<StudentDetailContactInfoViewModel>(),
        TypeName<PhoneContactInfoViewModel>(),
        TypeName<EmailContactInfoViewModel>(),
        TypeName<AddressContactInfoViewModel>(),
        TypeName<CourseSelectionViewModel>(),
        TypeName<StudentDetailHeaderViewModel>(),
        TypeName<CourseTermViewModel>(),
        TypeName<StudentDetailAttendanceSumViewModel>(),
        TypeName<StudentDetailAttendanceRemarkStatusSumViewModel>(),
        TypeName<StudentDetailLessonsViewModel>(),
        TypeName<StudentDetailLessonViewModel>(),
        TypeName<EditEmailContactInfoViewModel>(),
        TypeName<EditPhoneContactInfoViewModel>(),
        TypeName<AddEmailContactInfoViewModel>(),
        TypeName<AddPhoneContactInfoViewModel>(),
        TypeName<CourseDetailViewModel>(),
        TypeName<CourseSortingViewModel>(),
        TypeName<CourseDetailTermViewModel>(),
        TypeName<StudentPerformanceHeaderViewModel>(),
        TypeName<AgendaItemDayViewModel>(),
        TypeName<AgendaItemAppointmentViewModel>(),
    };
    // Built once on the first call, like the table above. A lookup finds a view model only if
    // TypeName gives the same spelling as the string in that table, so the two forms of a name
    // have to stay equal.
    return names;
}

} // namespace vellora::composition
