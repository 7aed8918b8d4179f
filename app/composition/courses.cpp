/*
 * Puts together the course view models, their dialogs and the two course pages. MakeCourse is the
 * centre: it takes a bare course view model from the request scope factory and equips it with
 * student services, dialog factories and grading factories. The master-detail view model and the
 * course page both receive MakeCourse as a factory, so they create equipped courses on demand. The
 * lambdas handed to view models hold the provider by reference, which ties their use to its
 * lifetime.
 */
#include "feature.h"
#include "featureservices.h"

#include "contracts/iexcelservice.h"
#include "contracts/ifilesavepickerservice.h"
#include "contracts/ilauncherservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/itoastservice.h"
#include "core/dataservice.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/addcourseviewmodel.h"
#include "viewmodels/courses/addstudenttocourseviewmodel.h"
#include "viewmodels/courses/coursepageviewmodel.h"
#include "viewmodels/courses/coursesmasterdetailviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/courses/exportcoursetoexcelviewmodel.h"
#include "viewmodels/courses/studentsperformanceviewmodel.h"
#include "viewmodels/courses/studentspickerviewmodel.h"
#include "viewmodels/schedule/addlessonviewmodel.h"
#include "viewmodels/shell/mainviewmodel.h"

using namespace Qt::StringLiterals;

namespace vellora::composition {

// Filled by position in the field order of CourseViewModelServices. Student, dialog and grading
// services are not part of this bundle; MakeCourse adds them through setters.
CourseViewModelServices CourseServicesOf(ServiceProvider& s)
{
    return CourseViewModelServices{StoreReadsOf(s),
                                   s.GetRequiredService<ICommandService>(),
                                   s.GetRequiredService<IContentDialogService>(),
                                   s.GetRequiredService<IMessageBoxService>(),
                                   s.GetRequiredService<IEmailService>(),
                                   s.GetRequiredService<INavigationService>(),
                                   s.GetRequiredService<Messenger>()};
}

// The result has no course yet. MakeCourse sets one straight after calling this, while an exporter
// resolved from the container must be given its course by whoever asked for it.
std::unique_ptr<ExportCourseToExcelViewModel> MakeExportCourseToExcel(ServiceProvider& s)
{
    return std::make_unique<ExportCourseToExcelViewModel>(ExportCourseToExcelViewModel::Services{
        StoreReadsOf(s), s.GetRequiredService<IExcelService>(), s.GetRequiredService<IContentDialogService>(),
        s.GetRequiredService<IVelloraSettingsService>(), s.GetRequiredService<IMessageBoxService>(),
        s.GetRequiredService<IFileSavePickerService>(), s.GetRequiredService<ILauncherService>(),
        s.GetRequiredService<IToastService>()});
}

std::unique_ptr<CourseViewModel> MakeCourse(ServiceProvider& s)
{
    // The scope factory supplies only the basic view model, so the three setters below have to run
    // before it is handed out.
    std::unique_ptr<CourseViewModel> viewModel = s.GetRequiredService<IRequestScopeFactory>().CreateCourse();
    // Resolved once and shared: the setter gets this bundle, and the picker's lambda captures its
    // own copy, because the local is gone by the time the dialog opens.
    const StudentServices students = StudentServicesOf(s);
    viewModel->SetStudentServices(students);
    CourseViewModelDialogs dialogs;
    // The day comes from the caller at the moment the dialog opens, and the course is wrapped into
    // the optional that MakeAddLesson expects.
    dialogs.addLesson = [&s](const Course& course, DateTime day) { return MakeAddLesson(s, course, day); };
    dialogs.addStudent = [&s](const Course& course) { return MakeAddStudent(s, course); };
    dialogs.studentsPicker = [students] { return std::make_unique<StudentsPickerViewModel>(students); };
    // The return type is spelled out because the body returns the concrete exporter, which must
    // convert to the dialog interface.
    dialogs.exportToExcel = [&s](CourseViewModel& course) -> std::unique_ptr<IDialogViewModel> {
        std::unique_ptr<ExportCourseToExcelViewModel> exporter = MakeExportCourseToExcel(s);
        // The exporter gets the address of the course view model that opened it, not a copy, so
        // that view model has to stay alive while the dialog uses it.
        exporter->SetCourse(&course);
        return exporter;
    };
    viewModel->SetDialogs(std::move(dialogs));
    viewModel->SetGradingFactories(CourseGradingOf(s));
    return viewModel;
}

// Returns a raw pointer because ownership depends on the parent: a non-null parent deletes the
// grid as its QObject child, while with a null parent the caller must take it over.
StudentsPerformanceViewModel* MakeStudentsPerformance(ServiceProvider& s, bool besideCourseList,
                                                      QObject* parent)
{
    return new StudentsPerformanceViewModel(
        {GradingServicesOf(s), StudentAvatarServicesOf(s), besideCourseList}, parent);
}

std::unique_ptr<AddCourseViewModel> MakeAddCourse(ServiceProvider& s)
{
    return std::make_unique<AddCourseViewModel>(
        StoreReadsOf(s), s.GetRequiredService<ICommandService>(), s.GetRequiredService<IMessageBoxService>(),
        s.GetRequiredService<IVelloraSettingsService>(), s.GetRequiredService<Messenger>());
}

void ComposeCourses(Feature& feature)
{
    // Resolving a course from the container gives the bare view model, without the dialogs,
    // student services and grading factories that MakeCourse sets. Code that needs the course
    // page's features should use MakeCourse.
    feature.Transient<CourseViewModel>(
        [](ServiceProvider& s) { return s.GetRequiredService<IRequestScopeFactory>().CreateCourse(); });
    feature.Transient<AddCourseViewModel>(&MakeAddCourse);
    feature.Transient<ExportCourseToExcelViewModel>(&MakeExportCourseToExcel);
    // Shared, so the list of courses survives page changes. It gets factories for courses, the add
    // dialog and the grid rather than finished objects, and the grid's factory passes on the
    // parent that will own it.
    feature.Shared<CoursesMasterDetailViewModel>([](ServiceProvider& s) {
        return std::make_unique<CoursesMasterDetailViewModel>(CoursesMasterDetailViewModel::Services{
            StoreReadsOf(s), s.GetRequiredService<IVelloraSettingsService>(), CourseServicesOf(s),
            [&s] { return MakeCourse(s); },
            [&s]() -> std::unique_ptr<IDialogViewModel> { return MakeAddCourse(s); },
            // The grid stands beside the list of courses.
            [&s](QObject* parent) { return MakeStudentsPerformance(s, true, parent); },
            &s.GetRequiredService<OptionsSettingsViewModel>()});
    });
    // No parent is given, so the unique_ptr is the sole owner. False selects the layout for a grid
    // that does not stand beside the course list.
    feature.Transient<StudentsPerformanceViewModel>([](ServiceProvider& s) {
        return std::unique_ptr<StudentsPerformanceViewModel>(MakeStudentsPerformance(s, false, nullptr));
    });

    // A new view model for every navigation to a course.
    feature.Page(
        {u"Views.CourseView"_s, u"Views/Courses/CourseView.qml"_s, [](ServiceProvider& s) -> QObject* {
             // The page receives MakeCourse as a factory and creates its course view model itself,
             // so two visits never share one through this entry.
             auto* page =
                 new CoursePageViewModel(StoreReadsOf(s), s.GetRequiredService<INavigationService>(),
                                         s.GetRequiredService<Messenger>(), [&s] { return MakeCourse(s); });
             page->SetOptionsSettings(&s.GetRequiredService<OptionsSettingsViewModel>());
             return page;
         }});
    // A page of its own for every navigation over the program's one course list.
    feature.Page({u"Views.NewCoursesPage"_s, u"Views/Home/Courses/NewCoursesPage.qml"_s,
                  [](ServiceProvider& s) -> QObject* {
                      // Only this wrapper is new for each visit. It refers to the shared
                      // master-detail view model and must not delete it when the page closes.
                      auto* page =
                          new CoursesMasterDetailPage(s.GetRequiredService<CoursesMasterDetailViewModel>(),
                                                      s.GetRequiredService<Messenger>());
                      page->SetTiles(&s.GetRequiredService<MainViewModel>());
                      return page;
                  }});

    // Export is shown with the view model from MakeExportCourseToExcel, and adding a course with
    // the one from MakeAddCourse. The edit, delete, legend and term entries have no view model
    // registered in this feature.
    feature.Dialog({CourseTemplates::AddCourse, u"Views/Courses/AddCourseControl.qml"_s});
    feature.Dialog({CourseTemplates::EditCourse, u"Views/Courses/EditCourseControl.qml"_s});
    feature.Dialog({CourseTemplates::DeleteCourse, u"Views/Courses/DeleteCourseControl.qml"_s});
    feature.Dialog({CourseTemplates::AttendanceLegend, u"Views/Courses/AttendanceLegendView.qml"_s});
    feature.Dialog({CourseTemplates::ChooseTerm, u"Controls/ChooseTermControl.qml"_s});
    feature.Dialog({CourseTemplates::ExportCourseToExcel, u"Views/Courses/ExportCourseToExcelView.qml"_s});
}

} // namespace vellora::composition
