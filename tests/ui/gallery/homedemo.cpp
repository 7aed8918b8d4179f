/*
 * Builds the home, course and student pages and their dialogs over demo schools that live as long
 * as the process. The demos and the list view models are function statics shared by later calls,
 * while pages and dialogs are created anew for each owner. State set for one picture therefore
 * survives into the next, and each function sets what its picture depends on or guards steps that
 * may run only once. Loads and commands are waited for before their results are read or handed to
 * the page.
 */
#include "homedemo.h"
#include "waitfor.h"

#include "homeshell.h"
#include "shelloverlays.h"

#include "core/attendancesdataservice.h"
#include "core/coursedataservice.h"
#include "core/coursemembershipdataservice.h"
#include "core/gradecalculationservice.h"
#include "core/gradingdataservice.h"
#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/courses/coursesmasterdetailviewmodel.h"
#include "viewmodels/courses/studentsperformanceviewmodel.h"
#include "viewmodels/grading/studentdetailgradesviewmodel.h"
#include "viewmodels/home/addattendancedialogviewmodel.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"
#include "viewmodels/studentpages/studentsmasterdetailviewmodel.h"
#include "viewmodels/students/contactpresetsviewmodel.h"
#include "viewmodels/students/editstudentnameviewmodel.h"
#include "viewmodels/students/reusableremarksviewmodel.h"
#include "viewmodels/students/studentdetailcontactinfoviewmodel.h"

using namespace Qt::StringLiterals;

namespace vellora::gallery {

namespace {

// The first call constructs both schools, whichever one is asked for. Each takes the image store
// as a constructor argument, so the store is complete before them and, as statics are destroyed in
// reverse order, outlives them.
test::HomeShell& Demo(bool empty)
{
    static test::HomeShell demo(false, GalleryImageStore());
    static test::HomeShell emptyDemo(true, GalleryImageStore());
    return empty ? emptyDemo : demo;
}

// The contact names of the program's language at the first picture that asks.
ContactPresetsViewModel& Presets()
{
    static ContactPresetsViewModel presets;
    return presets;
}

// The student the student page shows: the second of the demo school's second course.
Student ShownStudent(test::HomeShell& home)
{
    // Takes the course whose title sorts first for the current locale, then its second student, or
    // the first if there is only one. Without courses or students, value() yields default objects
    // instead of failing, so the result is then an empty Student.
    const QList<Course> courses = home.data->GetCourses(false, false);
    QList<Course> sorted = courses;
    // A missing title compares as an empty string, and courses with equal titles keep the order in
    // which the data returned them.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Course& x, const Course& y) {
        return QString::localeAwareCompare(x.title.value_or(QString()), y.title.value_or(QString())) < 0;
    });
    const QList<Student> ofCourse = home.data->GetStudents(sorted.value(0).id);
    return ofCourse.value(ofCourse.size() > 1 ? 1 : 0);
}

} // namespace

// One store for the whole process. The services below keep its address, so it must not be a
// temporary or belong to a single picture.
StudentImageStore& GalleryImageStore()
{
    static StudentImageStore store;
    return store;
}

QVariantMap HomeProperties(QObject& owner, bool empty)
{
    // The page's view model reads the agenda as the page opens, not the view.
    vellora::test::WaitFor(Demo(empty).agenda->LoadAgenda());
    // Passing false for the filter also clears one that an earlier picture left on the shared
    // demo.
    return LegacyStudentsProperties(owner, empty, false);
}

QVariantMap LegacyStudentsProperties(QObject&, bool empty, bool filtered)
{
    test::HomeShell& home = Demo(empty);
    // The home pages share the demo: each picture sets the filter it shows.
    home.main->SetShowStudentsFilterOptions(filtered);
    // All three filter values are set before LoadStudents, so the list that is waited for already
    // reflects them. The unfiltered case writes an empty query explicitly, because "an" may remain
    // from the filtered picture.
    home.main->SetStudentQueryFilterForActiveCourses(filtered);
    home.main->SetStudentQueryText(filtered ? QStringLiteral("an") : QString());
    vellora::test::WaitFor(home.main->LoadStudents(true));
    // Hands out a plain pointer: the static demo goes on owning the view model, not the caller.
    return {{QStringLiteral("viewModel"), QVariant::fromValue(home.main.get())}};
}

QVariantMap AddAttendanceDialogProperties(QObject& owner)
{
    test::HomeShell& home = Demo(false);
    auto* viewModel = new AddAttendanceDialogViewModel(home.Appointments(), *home.factory, &owner);
    viewModel->Init(std::nullopt, std::nullopt);
    // The date follows Init, which is given no preselection, so that Init cannot override it.
    viewModel->SetSelectedDate(DateTime(2026, 3, 5));
    ContentDialogModel::Buttons buttons;
    buttons.PrimaryText = Resources::Enter();
    buttons.PrimaryCommand = viewModel->SaveCommand();
    buttons.SecondaryText = Resources::Cancel();
    auto* dialog = new ContentDialogModel(
        Resources::EnterAttendance(), QString(),
        QUrl(QStringLiteral("qrc:/Vellora/UI/Views/Home/Agenda/AddAttendanceDialogView.qml")), viewModel,
        buttons, false, false, QString(), &owner);
    QVariantMap properties = ShellOverlaysProperties(owner);
    properties.insert(QStringLiteral("dialogs"), QVariantList{QVariant::fromValue<QObject*>(dialog)});
    return properties;
}

namespace {

// A course list of its own for each picture, so that one's selection does not show in the other.
CoursesMasterDetailPage* CoursesPage(QObject& owner, CoursesMasterDetailViewModel& list,
                                     test::HomeShell& home = Demo(false))
{
    // The page belongs to the owner and goes with it, while the list is a static of the calling
    // function and serves the next page too. The home passed here must be the one the list was
    // built on, since the page takes its messenger from it. Init is waited for, so callers can
    // select rows right away.
    auto* page = new CoursesMasterDetailPage(list, home.messenger, &owner);
    vellora::test::WaitFor(page->Init(QVariant()));
    return page;
}

// The two factories capture the home by reference and are kept by static lists, so the home must
// be static as well, as those from Demo and GradesDemo are. A reference to a shorter-lived school
// would dangle when a row or a performance view is created later.
CoursesMasterDetailViewModel::Services CoursesServices(test::HomeShell& home = Demo(false))
{
    return CoursesMasterDetailViewModel::Services{
        *home.data,
        home.settings,
        CourseViewModelServices{*home.data, *home.commands, home.dialogs, home.outside, home.outside,
                                home.navigation, home.messenger},
        [&home] {
            auto course = std::make_unique<CourseViewModel>(
                home.settings, CourseViewModelServices{*home.data, *home.commands, home.dialogs, home.outside,
                                                       home.outside, home.navigation, home.messenger});
            // Set before the course view model is handed out, so the list does not receive one
            // without its student services.
            course->SetStudentServices(StudentServices{home.data.get(), home.commands.get(), &home.settings,
                                                       &home.images, &GalleryImageStore()});
            return course;
        },
        {},
        [&home](QObject* parent) {
            // Created with the given parent, which owns it from then on.
            return new StudentsPerformanceViewModel(
                StudentsPerformanceServices{GradingServices{*home.data, *home.commands, home.dialogs,
                                                            home.outside, home.settings, home.navigation,
                                                            home.messenger},
                                            {}},
                parent);
        }};
}

// The demo school with every grade shown and a course without students: a school of its own, so
// that the other pictures keep their setting and their list of courses.
test::HomeShell& GradesDemo()
{
    static test::HomeShell demo(false, GalleryImageStore());
    // The initializer of a static runs once, however often GradesDemo is called. Without that,
    // each call would add another "Art 7c". Callers can reach this school only through this
    // function, so they find the setting and the course in place.
    static const bool prepared = [] {
        demo.settings.m_ShowAllGrades = true;
        vellora::test::WaitFor(
            demo.commands->AddCourse(QStringLiteral("Art 7c"), QStringLiteral("#FFB24A2A"), 1));
        return true;
    }();
    Q_UNUSED(prepared);
    return demo;
}

// The list of the grades demo with the course of that title selected.
QVariantMap GradesDemoPage(QObject& owner, CoursesMasterDetailViewModel& list, const QString& title)
{
    auto* page = CoursesPage(owner, list, GradesDemo());
    // Read after CoursesPage has waited for the page's Init.
    const QList<QObject*>& rows = list.FilteredItems()->Rows();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const auto* course = qobject_cast<CourseViewModel*>(rows.at(row));
        // A course without a title does not match. The loop runs on after a match, so of several
        // courses with the same title the last stays selected; without a match the selection is
        // left as it was.
        if (course != nullptr && course->Course().title == title) {
            list.select(static_cast<int>(row));
        }
    }
    return {{QStringLiteral("viewModel"), QVariant::fromValue(page)}};
}

} // namespace

QVariantMap CoursesAllGradesProperties(QObject& owner)
{
    // Built on the first call only; later calls put a new page over the same list. Passing
    // GradesDemo() here and again in GradesDemoPage keeps the list and its page on one school.
    static CoursesMasterDetailViewModel list(CoursesServices(GradesDemo()));
    return GradesDemoPage(owner, list, QStringLiteral("Math 2b"));
}

QVariantMap CoursesEmptyCourseProperties(QObject& owner)
{
    static CoursesMasterDetailViewModel list(CoursesServices(GradesDemo()));
    return GradesDemoPage(owner, list, QStringLiteral("Art 7c"));
}

QVariantMap CoursesPageProperties(QObject& owner)
{
    static CoursesMasterDetailViewModel list(CoursesServices());
    auto* page = CoursesPage(owner, list);
    // Rows count from 0, so this is the second course in the list's own order.
    list.select(1);
    return {{QStringLiteral("viewModel"), QVariant::fromValue(page)}};
}

QVariantMap CoursesMultipleSelectionProperties(QObject& owner)
{
    static CoursesMasterDetailViewModel list(CoursesServices());
    auto* page = CoursesPage(owner, list);
    // ToggleSelection switches the mode over, and the static list may still be in multiple
    // selection from an earlier call. Toggling without the check would then turn it off.
    if (!list.IsMultiSelectionActive()) {
        list.ToggleSelection();
    }
    const QList<QObject*>& rows = list.FilteredItems()->Rows();
    // Ticks at most two rows; a list with a single course gets one tick and an empty one none.
    for (qsizetype row = 0; row < rows.size() && row < 2; ++row) {
        list.setItemInMultiSelection(rows.at(row), true);
    }
    return {{QStringLiteral("viewModel"), QVariant::fromValue(page)}};
}

QVariantMap StudentsPageProperties(QObject& owner)
{
    test::HomeShell& home = Demo(false);
    // The services are static because the static list further down receives their addresses
    // through the detail services and so needs them beyond this call. Their order matters too: the
    // memberships take the courses by reference.
    static CourseDataService courses(*home.data,
                                     [](const QString& key) { return LocalizedStrings::Lookup(key); });
    static CourseMembershipDataService memberships(*home.data, courses);
    static AttendancesDataService attendances(*home.data);
    StudentDetailServices detail;
    detail.messenger = &home.messenger;
    detail.dialogs = &home.dialogs;
    detail.memberships = &memberships;
    detail.attendances = &attendances;
    static GradingDataService gradingData(*home.data);
    static GradeCalculationService calculation(home.settings);
    // The options always get "de", whichever language the picture is in.
    static OptionsSettingsViewModel options(OptionsSettingsServices{home.settings, *home.commands,
                                                                    home.messenger,
                                                                    [] { return QList<Holiday>(); }},
                                            QStringLiteral("de"));
    detail.gradingData = &gradingData;
    detail.options = &options;
    detail.contactPresets = &Presets();
    // Only the home is captured. The grading data and the calculation are statics, which a lambda
    // can use without capturing them. The parent given at creation owns the new view model.
    detail.createGrades = [&home](QObject* parent) {
        GradingServices grading{*home.data,    *home.commands,  home.dialogs,  home.outside,
                                home.settings, home.navigation, home.messenger};
        grading.gradingData = &gradingData;
        grading.gradeCalculation = &calculation;
        return new StudentDetailGradesViewModel(grading, parent);
    };
    detail.createRemarkStatus = [&home](QObject* parent) {
        return new StudentDetailRemarkStatusViewModel(
            ReusableRemarkServices{*home.data, *home.commands, home.dialogs, attendances, home.messenger},
            parent);
    };
    // Constructed once, from the detail services of the first call; those assembled on later calls
    // are not used by it.
    static StudentsMasterDetailViewModel list(
        StudentServices{home.data.get(), home.commands.get(), &home.settings, &home.images,
                        &GalleryImageStore()},
        StudentsMasterDetailViewModel::Editing{&home.dialogs, &home.messenger, {}, detail});
    vellora::test::WaitFor(list.LoadItems());
    // The filters are read only after LoadItems has finished. The second entry supplies the
    // course; if there are fewer entries, or it has no course, the id is 0.
    const int courseId = list.Filters().size() > 1 ? list.Filters().at(1)->CourseId().value_or(0) : 0;
    const QList<Student> ofCourse = home.data->GetStudents(courseId);
    // Unlike ShownStudent, a course with a single student does not fall back to that one but gives
    // 0.
    const int studentId = ofCourse.size() > 1 ? ofCourse.at(1).id : 0;
    // The shown student has both remarks, once.
    static const bool remarked = [&] {
        // An id of 0 means no student was found, so nothing is written. The block still counts as
        // done and does not run again on a later call.
        if (studentId != 0) {
            const std::optional<QString> general = QStringLiteral("Plays the cello in the school orchestra.");
            vellora::test::WaitFor(home.commands->UpdateStudentRemark(studentId, general));
            const std::optional<QString> course =
                QStringLiteral("Asks good questions; hands in homework late.");
            vellora::test::WaitFor(home.commands->ChangeCourseRemarks(courseId, studentId, course));
        }
        return true;
    }();
    Q_UNUSED(remarked);
    auto* page = new StudentsMasterDetailPage(list, home.messenger, &owner);
    // The lambda copies the pointer to the main view model, which the static demo owns, so it
    // stays usable after this function returns.
    page->SetLegacyList(home.main.get(), [main = home.main.get()] { main->loadStudents(); });
    // The argument joins both ids with three underscores: course 2 and student 7 give "2___7". If
    // nothing was found it is "0___0".
    vellora::test::WaitFor(page->Init(QStringLiteral("%1___%2").arg(courseId).arg(studentId)));
    return {{QStringLiteral("viewModel"), QVariant::fromValue(page)}};
}

QVariantMap StudentPaneDialogProperties(QObject& owner, StudentPaneDialog dialog)
{
    test::HomeShell& home = Demo(false);
    const StudentContactInfoServices services{
        home.data.get(), home.commands.get(), &home.dialogs, &home.messenger, nullptr, nullptr, &Presets()};
    // Despite its name this is the picture's owner, used as the parent of the view models created
    // below.
    QObject* student = &owner;
    // Init of the name dialog receives the address of this object. As a static it remains valid
    // after the return, but each call overwrites it, so a view model from an earlier call that
    // still points to it would see the new student.
    static Student shown;
    shown = ShownStudent(home);
    ContentDialogModel::Buttons buttons;
    QObject* viewModel = nullptr;
    QString title;
    QString content;
    if (dialog == StudentPaneDialog::Name) {
        auto* name = new EditStudentNameViewModel(*home.commands, student);
        name->Init(&shown);
        // Button texts, commands and title are read from the view model after Init, once it knows
        // its student.
        buttons.PrimaryText = name->PrimaryButtonText();
        buttons.PrimaryCommand = name->PrimaryButtonCommand();
        buttons.SecondaryText = name->SecondaryButtonText();
        viewModel = name;
        title = name->Title();
        content = u"qrc:/Vellora/UI/Views/Students/EditStudentNameView.qml"_s;
    } else if (dialog == StudentPaneDialog::AddContact) {
        auto* add = new AddEmailContactInfoViewModel(services, student);
        add->SetStudent(shown);
        // Takes the fourth preset name. The presets are shared with the student page, so both
        // offer the same names.
        add->SetName(Presets().Items().value(3));
        add->SetContent(u"mother@example.org"_s);
        buttons.PrimaryText = add->PrimaryButtonText();
        buttons.PrimaryCommand = add->PrimaryButtonCommand();
        buttons.SecondaryText = add->SecondaryButtonText();
        viewModel = add;
        title = add->Title();
        content = u"qrc:/Vellora/UI/Views/Home/Students/Detail/ContactInfo/AddContactInfoView.qml"_s;
    } else {
        auto* edit = new EditEmailContactInfoViewModel(services, student);
        const QList<Contact> mails = home.data->GetContacts(shown.id, u"mail"_s);
        // The first e-mail contact of the student is edited; without one, value(0) gives a default
        // Contact.
        const Contact contact = mails.value(0);
        edit->Init(&contact);
        // Replaces the loaded address in the dialog only, as the primary command is passed on
        // without being run.
        edit->SetContent(u"parents@example.org"_s);
        buttons.PrimaryText = edit->PrimaryButtonText();
        buttons.PrimaryCommand = edit->PrimaryButtonCommand();
        buttons.SecondaryText = edit->SecondaryButtonText();
        // Only this dialog fills the third button; in the other two its text keeps its default.
        buttons.TertiaryText = edit->TertiaryButtonText();
        viewModel = edit;
        title = edit->Title();
        content = u"qrc:/Vellora/UI/Views/Home/Students/Detail/ContactInfo/EditContactInfoView.qml"_s;
    }
    auto* shownDialog = new ContentDialogModel(title, QString(), QUrl(content), viewModel, buttons, false,
                                               false, QString(), &owner);
    QVariantMap properties = ShellOverlaysProperties(owner);
    properties.insert(u"dialogs"_s, QVariantList{QVariant::fromValue<QObject*>(shownDialog)});
    return properties;
}

} // namespace vellora::gallery
