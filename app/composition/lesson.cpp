/*
 * Wires up the lesson feature: the lesson page with its attendance, preparation, planning and
 * grading parts, the seating plan editor, and the remark and attendance dialogs. The Make
 * functions collect services from the provider into a services struct and construct one view model
 * from it; ComposeLesson hands these functions to the feature, so composing builds no view model
 * itself. The parts of the lesson page travel as factories inside its services. The lambdas keep a
 * reference to the provider, which therefore has to outlive the view models made here.
 */
#include "feature.h"
#include "featureservices.h"

#include "contracts/iassetsservice.h"
#include "contracts/iattendancesdataservice.h"
#include "contracts/icachingservice.h"
#include "contracts/icommandservice.h"
#include "contracts/idispatcherservice.h"
#include "contracts/ihtmlparserservice.h"
#include "contracts/ihttpclientservice.h"
#include "contracts/ilauncherservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/imodelfactory.h"
#include "contracts/inavigationservice.h"
#include "contracts/inetworkservice.h"
#include "contracts/ioauthloginservice.h"
#include "contracts/ionenoteservice.h"
#include "contracts/ischeduledataservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/iwebauthenticationservice.h"
#include "core/dataservice.h"
#include "viewmodels/common/commands.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/coursemembers/editattendanceviewmodel.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/courses/addstudenttocourseviewmodel.h"
#include "viewmodels/grading/addgradedialogviewmodel.h"
#include "viewmodels/grading/courseappointmentgradingviewmodel.h"
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"
#include "viewmodels/lesson/courseappointmentlessonplanningviewmodel.h"
#include "viewmodels/lesson/courseappointmentpreparationsviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "viewmodels/lesson/editseatingplanviewmodel.h"
#include "viewmodels/lesson/lessonsmasterdetailviewmodel.h"
#include "viewmodels/lesson/selectonenotepageviewmodel.h"
#include "viewmodels/schedule/addlessonviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/students/remarkstatusviewmodel.h"
#include "viewmodels/students/reusableremarksviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

using namespace Qt::StringLiterals;

namespace vellora::composition {

namespace {

// Shared by the attendance part of the lesson page and by the attendance editor, so both work on
// the same stores and dialogs.
AttendanceServices AttendanceServicesOf(ServiceProvider& s)
{
    // The last member makes a new student entry per call. It may run long after this function has
    // returned: capturing s by reference binds to the provider itself, not to the parameter.
    return AttendanceServices{
        StoreReadsOf(s),
        s.GetRequiredService<ICommandService>(),
        s.GetRequiredService<IContentDialogService>(),
        s.GetRequiredService<IDispatcherService>(),
        s.GetRequiredService<IMessageBoxService>(),
        [&s] { return std::make_unique<StudentInCourseViewModel>(StudentServicesOf(s)); }};
}

// Used twice: as the attendance factory inside MakeLessonPage, and as the container's own factory
// for this view model. A service added here reaches both.
std::unique_ptr<CourseAppointmentAttendancesViewModel> MakeAttendances(ServiceProvider& s)
{
    return std::make_unique<CourseAppointmentAttendancesViewModel>(AttendanceFacetServices{
        AttendanceServicesOf(s), s.GetRequiredService<IVelloraSettingsService>(),
        s.GetRequiredService<INavigationService>(), s.GetRequiredService<Messenger>(), LoggerOf(s),
        // The shared add-student dialog, preset to the lesson's course.
        [&s](const Course& course) -> QCoro::Task<void> {
            // The dialog's view model is a local of the coroutine, so it lives in the coroutine
            // frame until the awaited command has finished. Moving it out of the coroutine would
            // end it while the dialog is still open.
            std::unique_ptr<AddStudentToCourseViewModel> dialog = MakeAddStudent(s, course);
            // The course is read before this first suspension point and not after it, so the
            // reference parameter need not survive the wait.
            co_await Commands::AddStudentCommandExecute(
                *dialog, s.GetRequiredService<IContentDialogService>(), s.GetRequiredService<Messenger>());
        }});
}

// Student details and the add-grade dialog come in as factories that resolve their services at the
// call. The add-grade factory passes on both the course and the lesson, so the new grade's dialog
// knows where it was opened.
std::unique_ptr<CourseAppointmentGradingViewModel> MakeGrading(ServiceProvider& s)
{
    return std::make_unique<CourseAppointmentGradingViewModel>(GradingFacetServices{
        GradingServicesOf(s), LoggerOf(s),
        [&s] { return s.GetRequiredService<IRequestScopeFactory>().CreateStudent(); },
        [&s](const Course& course, const Appointment& lesson) { return MakeAddGrade(s, course, lesson); },
        // The shared add-student dialog, preset to the lesson's course.
        [&s](const Course& course) -> QCoro::Task<void> {
            // Same lifetime rule as in MakeAttendances: the coroutine frame owns the dialog until
            // the command is done.
            std::unique_ptr<AddStudentToCourseViewModel> dialog = MakeAddStudent(s, course);
            co_await Commands::AddStudentCommandExecute(
                *dialog, s.GetRequiredService<IContentDialogService>(), s.GetRequiredService<Messenger>());
        }});
}

// Serves as the page chooser that MakePlanning hands to the planning part, and as the container's
// factory for the same view model.
std::unique_ptr<SelectOneNotePageViewModel> MakeSelectOneNotePage(ServiceProvider& s)
{
    return std::make_unique<SelectOneNotePageViewModel>(SelectOneNotePageServices{
        s.GetRequiredService<IOneNoteService>(), s.GetRequiredService<IVelloraSettingsService>(),
        s.GetRequiredService<ICachingService>(), s.GetRequiredService<ICommandService>(),
        s.GetRequiredService<IOauthLoginService>()});
}

std::unique_ptr<CourseAppointmentLessonPlanningViewModel> MakePlanning(ServiceProvider& s)
{
    // The OneNote services go in one shared bundle, separate from what planning needs for the
    // lesson itself. The members are filled by position, so a new or reordered member of
    // OneNoteServices has to be matched here. The chooser at the end is made only when it is
    // called.
    auto oneNote = std::make_shared<OneNoteServices>(OneNoteServices{
        s.GetRequiredService<IOneNoteService>(), s.GetRequiredService<IOauthLoginService>(),
        s.GetRequiredService<IWebAuthenticationService>(), s.GetRequiredService<ICachingService>(),
        s.GetRequiredService<IHtmlParserService>(), s.GetRequiredService<IHttpClientService>(),
        s.GetRequiredService<INetworkService>(), s.GetRequiredService<ILauncherService>(),
        s.GetRequiredService<IAssetsService>(), s.GetRequiredService<IVelloraSettingsService>(),
        s.GetRequiredService<IContentDialogService>(), s.GetRequiredService<IDispatcherService>(),
        [&s] { return MakeSelectOneNotePage(s); }});
    // The local handle is moved in, which leaves the planning view model's services holding the
    // bundle.
    return std::make_unique<CourseAppointmentLessonPlanningViewModel>(LessonPlanningServices{
        StoreReadsOf(s), s.GetRequiredService<ICommandService>(), s.GetRequiredService<IMessageBoxService>(),
        s.GetRequiredService<Messenger>(), LoggerOf(s), std::move(oneNote)});
}

// ComposeLesson uses this both for the container and for the page. For the page it releases the
// pointer, so ownership passes to whoever receives the page's view model.
std::unique_ptr<CourseAppointmentViewModel> MakeLessonPage(ServiceProvider& s)
{
    // The parts are passed as factories, not as finished view models, so building the page's
    // services does not yet build attendances, entry or planning.
    LessonPageServices services{
        StoreReadsOf(s),
        s.GetRequiredService<INavigationService>(),
        s.GetRequiredService<IDispatcherService>(),
        s.GetRequiredService<IMessageBoxService>(),
        s.GetRequiredService<Messenger>(),
        LoggerOf(s),
        [&s] { return MakeAttendances(s); },
        [&s] { return std::make_unique<AppointmentViewModel>(AppointmentServicesOf(s)); },
        [&s] { return MakePlanning(s); }};
    // Preparations and grading are set by name after the positional members. This must happen
    // before services is moved into the view model below.
    services.createPreparations = [&s] { return MakePreparations(s); };
    services.createGrading = [&s] { return MakeGrading(s); };
    return std::make_unique<CourseAppointmentViewModel>(std::move(services));
}

// Takes the student services as a bundle besides the command service and model factory, because
// the editor deals with students as well as with the plan.
std::unique_ptr<EditSeatingPlanViewModel> MakeEditSeatingPlan(ServiceProvider& s)
{
    return std::make_unique<EditSeatingPlanViewModel>(EditSeatingPlanServices{
        StoreReadsOf(s), s.GetRequiredService<ICommandService>(), s.GetRequiredService<IModelFactory>(),
        s.GetRequiredService<IVelloraSettingsService>(), s.GetRequiredService<INavigationService>(),
        s.GetRequiredService<IMessageBoxService>(), s.GetRequiredService<Messenger>(), StudentServicesOf(s),
        LoggerOf(s)});
}

} // namespace

// Stands outside the unnamed namespace, unlike the attendance bundle, so it can be called from
// other files. Here it feeds both the reusable remarks editor and the remark status of the student
// details.
ReusableRemarkServices ReusableRemarkServicesOf(ServiceProvider& s)
{
    return ReusableRemarkServices{StoreReadsOf(s),
                                  s.GetRequiredService<ICommandService>(),
                                  s.GetRequiredService<IContentDialogService>(),
                                  s.GetRequiredService<IAttendancesDataService>(),
                                  s.GetRequiredService<Messenger>(),
                                  LoggerOf(s)};
}

std::unique_ptr<EditReusableRemarksViewModel> MakeReusableRemarks(ServiceProvider& s)
{
    return std::make_unique<EditReusableRemarksViewModel>(ReusableRemarkServicesOf(s));
}

void ComposeLesson(Feature& feature)
{
    // From here on the view model types are bound to their factories. Transient is for those that
    // carry the state of one opening; Shared, used for the lessons list, is for one instance
    // common to its users.
    feature.Transient<CourseAppointmentViewModel>(&MakeLessonPage);
    feature.Transient<CourseAppointmentAttendancesViewModel>(&MakeAttendances);
    feature.Transient<CourseAppointmentLessonPlanningViewModel>(&MakePlanning);
    feature.Transient<CourseAppointmentGradingViewModel>(&MakeGrading);
    feature.Transient<SelectOneNotePageViewModel>(&MakeSelectOneNotePage);
    feature.Transient<EditAttendanceViewModel>([](ServiceProvider& s) {
        return std::make_unique<EditAttendanceViewModel>(AttendanceServicesOf(s));
    });
    feature.Transient<RemarkStatusViewModel>(
        [](ServiceProvider&) { return std::make_unique<RemarkStatusViewModel>(); });
    // The sum reads attendances alone, so it gets that one store interface and not the whole
    // bundle of store reads.
    feature.Transient<RemarkStatusSumViewModel>([](ServiceProvider& s) {
        return std::make_unique<RemarkStatusSumViewModel>(s.GetRequiredService<IAttendanceStore>());
    });
    feature.Transient<StudentDetailRemarkStatusViewModel>([](ServiceProvider& s) {
        return std::make_unique<StudentDetailRemarkStatusViewModel>(ReusableRemarkServicesOf(s));
    });
    feature.Transient<EditReusableRemarksViewModel>(&MakeReusableRemarks);

    feature.Transient<EditSeatingPlanViewModel>(&MakeEditSeatingPlan);
    // No page shows the lessons list yet; it is composed for the one that will.
    feature.Shared<LessonsMasterDetailViewModel>([](ServiceProvider& s) {
        // The add-lesson factory forwards the optional course to MakeAddLesson: with no value the
        // dialog opens without a preset course, otherwise with the course it was given.
        return std::make_unique<LessonsMasterDetailViewModel>(LessonsListServices{
            StoreReadsOf(s), s.GetRequiredService<IScheduleDataService>(),
            s.GetRequiredService<IContentDialogService>(), [&s](std::optional<Course> course, DateTime date) {
                return MakeAddLesson(s, std::move(course), date);
            }});
    });
    feature.Transient<LessonItemViewModel>(
        [](ServiceProvider&) { return std::make_unique<LessonItemViewModel>(); });
    feature.Transient<LessonDetailViewModel>(
        [](ServiceProvider&) { return std::make_unique<LessonDetailViewModel>(); });
    // Resolved from the container, a student entry also gets the StudentInCourseServicesOf bundle.
    // The entries made through AttendanceServicesOf are constructed with the student services
    // alone.
    feature.Transient<StudentInCourseViewModel>([](ServiceProvider& s) {
        return std::make_unique<StudentInCourseViewModel>(StudentServicesOf(s), StudentInCourseServicesOf(s));
    });

    // A new page with its own tabs for every lesson opened; a lesson that cannot be opened keeps
    // the page below.
    feature.Page({u"Views.LessonView"_s, u"Views/Lesson/LessonView.qml"_s,
                  [](ServiceProvider& s) -> QObject* { return MakeLessonPage(s).release(); }});
    // A new editor for every opening; nothing is kept from the last one.
    feature.Page({u"Views.EditSeatingPlanView"_s, u"Views/Lesson/EditSeatingPlanView.qml"_s,
                  [](ServiceProvider& s) -> QObject* { return MakeEditSeatingPlan(s).release(); }});

    // Each dialog entry ties a template key to the QML file that shows it. They have to be added
    // before ServiceRows runs, because the dialog factory there works on a copy of the list taken
    // at that time.
    feature.Dialog(
        {LessonTemplates::EditAttendance, u"Views/Lesson/Attendances/EditAttendanceControl.qml"_s});
    feature.Dialog(
        {LessonTemplates::EditAttendanceRemark, u"Views/Lesson/Attendances/EditAttendanceRemarkView.qml"_s});
    feature.Dialog(
        {LessonTemplates::ChooseOneNotePage, u"Views/Lesson/Planning/ChooseOneNotePageView.qml"_s});
    feature.Dialog({CourseTemplates::AttendanceLegend, u"Views/Courses/AttendanceLegendView.qml"_s});
}

} // namespace vellora::composition
