// The course and student pages over the demo school: which row they select when they open and
// reload, how they follow renames and pictures without reloading, and the home page read again
// when the teacher comes back to it.
#include "homeshell.h"
#include "waitfor.h"

#include "localization/resources.h"
#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/courses/coursesmasterdetailviewmodel.h"
#include "viewmodels/courses/coursesortingviewmodel.h"
#include "viewmodels/home/agendaitemviewmodel.h"
#include "viewmodels/studentpages/studentsmasterdetailviewmodel.h"
#include "viewmodels/students/studentmessages.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Both list view models live as long as the fixture, and tests open pages over them, so a test can
// close one page, open another and see what the list kept. What a page remembers beyond its own
// life sits in static functions of the page classes, not in this fixture.
class MasterDetailPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These two values are reached through static functions and outlive a test. Without the
        // reset, a course selected in one test would be the one the next test's page opens on.
        MasterDetailSelection::CourseMemory::LastSelectedCourseId().reset();
        StudentsMasterDetailPage::NavigationParameter().reset();
        // Hidden courses are shown by default here, so shown rows and all rows agree. Tests about
        // hiding turn the setting on before they open the page.
        settings.SetHideCourses(false);
    }

    // The page works on the fixture's own list and is ready on return, since its initialisation is
    // waited for. An empty parameter leaves the choice of course to the remembered id or the first
    // row.
    std::unique_ptr<CoursesMasterDetailPage> OpenCourses(const QVariant& parameter = QVariant())
    {
        auto page = std::make_unique<CoursesMasterDetailPage>(courses, home.messenger);
        vellora::test::WaitFor(page->Init(parameter));
        return page;
    }
    // The parameter has no default because it decides both the course filter and the student: text
    // of the form course___student applies both, anything else applies neither.
    std::unique_ptr<StudentsMasterDetailPage> OpenStudents(const QVariant& parameter)
    {
        auto page = std::make_unique<StudentsMasterDetailPage>(students, home.messenger);
        vellora::test::WaitFor(page->Init(parameter));
        return page;
    }

    // Gives -1 when nothing is selected or the selected item is no course, so a comparison with a
    // real id fails with a readable value instead of following a null pointer.
    static int SelectedCourse(const MasterDetailViewModel& list)
    {
        const auto* course = qobject_cast<CourseViewModel*>(list.SelectedItem());
        return course != nullptr ? course->CourseId() : -1;
    }
    static int SelectedStudent(const MasterDetailViewModel& list)
    {
        const auto* student = qobject_cast<StudentViewModel*>(list.SelectedItem());
        return student != nullptr ? student->Id() : -1;
    }
    // A course with students that is not the first row.
    CourseViewModel* LaterCourse() const
    {
        // Takes the entry from all rows, not from the shown ones. With a single course there is no
        // second row and the result is null, which callers have to check before use.
        const QList<QObject*> rows = courses.AllItems();
        return rows.size() > 1 ? qobject_cast<CourseViewModel*>(rows.at(1)) : nullptr;
    }
    // A student of the course who is not the first of the full list.
    int StudentOf(int courseId) const
    {
        // Skips the student at the head of the full list, because that is the row a page falls
        // back to. With the list at 4, 7, 9 and the course holding 4 and 9, the result is 9. While
        // the student list is not loaded, the head reads as -1 and the course's first student is
        // returned.
        const QList<Student> ofCourse = home.data->GetStudents(courseId);
        const int first = students.AllIds().value(0, -1);
        for (const Student& student : ofCourse) {
            if (student.id != first) {
                return student.id;
            }
        }
        // Reached when the course has no students, or when its only student is also the first of
        // the full list.
        return -1;
    }

    // The order of these members matters: the shell takes the image store, and both lists take
    // services out of the shell. Members are destroyed in reverse order, so the lists go first and
    // the store last.
    StudentImageStore imageStore;
    // False fills the shell with the demo school; the test for an empty course list passes true.
    HomeShell home{false, imageStore};
    FakeSettings& settings = home.settings;
    CoursesMasterDetailViewModel courses{CoursesMasterDetailViewModel::Services{
        *home.data, home.settings,
        CourseViewModelServices{*home.data, *home.commands, home.dialogs, home.outside, home.outside,
                                home.navigation, home.messenger},
        [this] {
            // Each call builds a new course view model and hands it over to the caller. The
            // services refer to objects inside the shell, so a course made here must not outlive
            // it.
            auto course = std::make_unique<CourseViewModel>(
                home.settings, CourseViewModelServices{*home.data, *home.commands, home.dialogs, home.outside,
                                                       home.outside, home.navigation, home.messenger});
            // The student services are set after construction because the constructor does not
            // take them. The two image entries are left out here, while the student list below
            // gets them.
            course->SetStudentServices(StudentServices{home.data.get(), home.commands.get(), &home.settings});
            return course;
        }}};
    StudentsMasterDetailViewModel students{
        StudentServices{home.data.get(), home.commands.get(), &home.settings, &home.images, &imageStore}};
};

// Without a title and colour of its own the bar over the page turned black, its menu button
// black on black.
TEST_F(MasterDetailPages, NameThemselvesInTheNavigationBar)
{
    auto coursePage = OpenCourses();
    auto studentPage = OpenStudents(QVariant());
    const std::vector<std::pair<QObject*, QString>> cases{{coursePage.get(), Resources::Courses()},
                                                          {studentPage.get(), Resources::Students()}};
    for (const auto& [page, title] : cases) {
        // The page is held as a plain QObject, and the interface is another of its base classes,
        // so the cast goes across the hierarchy at run time. Null means that the page does not
        // offer a title and colour at all.
        const auto* bar = dynamic_cast<const INavigationViewModel*>(page);
        ASSERT_NE(bar, nullptr) << page->metaObject()->className();
        EXPECT_EQ(bar->Title(), title);
        EXPECT_EQ(bar->Color(), u"#3B3B3B"_s);
    }
}

// Follows the remembered id through a first opening, a selection, a second page and a reload.
// Selecting a row writes the id; the selections made while opening or reloading read it and leave
// it as it is.
TEST_F(MasterDetailPages, TheCoursePageOpensOnTheCourseSelectedLast)
{
    auto first = OpenCourses();
    ASSERT_GT(courses.FilteredItems()->rowCount(), 1);
    // Nothing remembered yet: the list's own first row, which is not remembered.
    EXPECT_EQ(SelectedCourse(courses),
              qobject_cast<CourseViewModel*>(courses.AllItems().front())->CourseId());
    EXPECT_FALSE(MasterDetailSelection::CourseMemory::LastSelectedCourseId());

    CourseViewModel* later = LaterCourse();
    ASSERT_NE(later, nullptr);
    const int chosen = later->CourseId();
    // The index counts shown rows, while the course above came from all rows. Nothing is filtered
    // out here, so row 1 is the same course in both.
    courses.select(1);
    EXPECT_EQ(MasterDetailSelection::CourseMemory::LastSelectedCourseId(), chosen);
    ASSERT_NE(courses.Detail(), nullptr);
    auto* detail = qobject_cast<CourseDetailViewModel*>(courses.Detail());
    EXPECT_EQ(detail->Course()->CourseId(), chosen);
    ASSERT_NE(detail->SelectedTerm(), nullptr);
    // The term's students are read on a worker, and their rows counted on one after them.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const CourseViewModel* term = detail->SelectedTerm()->Course();
            return term->IsStudentsLoaded() && term->IsStudentRowsLoaded();
        },
        5000));
    // The rows are read through Qt's property system by name. An unknown name would yield an empty
    // list and fail here, as the chosen course has students.
    EXPECT_EQ(detail->SelectedTerm()->Course()->property("studentRows").toList().size(),
              home.data->GetStudents(chosen).size());
    // The first page is gone before the second opens, so the choice has to come from the
    // remembered id and not from anything the page held.
    first.reset();

    // A new page, after the rows were read anew: the same course, found by its id.
    auto second = OpenCourses();
    EXPECT_EQ(SelectedCourse(courses), chosen);
    EXPECT_EQ(MasterDetailSelection::CourseMemory::LastSelectedCourseId(), chosen);

    // A course added elsewhere reloads the list, which comes back to the teacher's course: the
    // selection the list made itself while it reloaded is not remembered.
    Course added;
    // The title sorts to the front, which moves the other courses down: the chosen one goes from
    // row 1 to row 2. A list that restored its selection by row number would land on another
    // course.
    added.title = u"AAA new course"_s;
    added.courseColor = u"#FF33B5E5"_s;
    // The insert fills in the id that the message carries and the check below looks for. It also
    // has to come before the message, because the reload reads the stored courses.
    home.data->InsertObject(added);
    // The checks follow without a wait, so the reload must be finished when sending returns.
    home.messenger.Send(CourseAddedMessage{added});
    EXPECT_EQ(SelectedCourse(courses), chosen);
    EXPECT_TRUE(courses.AllIds().contains(added.id));
    EXPECT_EQ(MasterDetailSelection::CourseMemory::LastSelectedCourseId(), chosen);
}

// An id that matches no row makes the page fall back to the first row and its pane. The stale id
// stays stored, because a fallback is not a choice made by the teacher.
TEST_F(MasterDetailPages, ARememberedCourseThatIsGoneSelectsTheFirstRow)
{
    MasterDetailSelection::CourseMemory::LastSelectedCourseId() = 987654;
    auto page = OpenCourses();
    ASSERT_FALSE(courses.AllItems().isEmpty());
    EXPECT_EQ(courses.SelectedItem(), courses.AllItems().front());
    EXPECT_NE(courses.Detail(), nullptr);
    EXPECT_EQ(MasterDetailSelection::CourseMemory::LastSelectedCourseId(), 987654)
        << "restoring remembers nothing";
}

TEST_F(MasterDetailPages, ARenamedCourseRefreshesItsRowAndPaneWithoutAReload)
{
    auto page = OpenCourses();
    courses.select(1);
    auto* row = qobject_cast<CourseViewModel*>(courses.SelectedItem());
    ASSERT_NE(row, nullptr);
    const QList<QObject*> rowsBefore = courses.AllItems();
    Course renamed = row->Course();
    renamed.title = u"Renamed course"_s;
    // The new title is only in this copy and in the message, not in the stored data. A reload
    // would therefore bring the old title back, and the checks below would fail.
    home.messenger.Send(CourseChangedMessage{renamed});

    EXPECT_EQ(courses.SelectedItem(), row);
    EXPECT_EQ(row->DisplayTitle(), u"Renamed course"_s);
    QList<QObject*> rowsAfter = courses.AllItems();
    // A new title may move the row to another place, so both lists are sorted by pointer and
    // compared as sets: the same objects, in whatever order.
    std::sort(rowsAfter.begin(), rowsAfter.end());
    QList<QObject*> sortedBefore = rowsBefore;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    EXPECT_EQ(rowsAfter, sortedBefore) << "the same row objects, not a reload";
    EXPECT_EQ(qobject_cast<CourseDetailViewModel*>(courses.Detail())->Course()->DisplayTitle(),
              u"Renamed course"_s);

    // A course without a row changes nothing in the list.
    Course unknown;
    // No row has this id. The message has to pass without a new row and without moving the
    // selection.
    unknown.id = 987654;
    unknown.title = u"Nowhere"_s;
    home.messenger.Send(CourseChangedMessage{unknown});
    EXPECT_EQ(courses.SelectedItem(), row);
}

TEST_F(MasterDetailPages, HidingACourseFiltersWithoutRebuildingTheRows)
{
    settings.SetHideCourses(true);
    auto page = OpenCourses();
    // The course to be hidden is the selected one, so that hiding it forces the list to find
    // another selection.
    courses.select(0);
    auto* hidden = qobject_cast<CourseViewModel*>(courses.SelectedItem());
    ASSERT_NE(hidden, nullptr);
    const QList<QObject*> rows = courses.AllItems();
    Course course = hidden->Course();
    course.isHidden = true;
    home.messenger.Send(ShowHideCourseMessage{course});

    EXPECT_FALSE(courses.FilteredItems()->Rows().contains(hidden));
    EXPECT_TRUE(courses.AllItems().contains(hidden));
    ASSERT_GT(courses.FilteredItems()->rowCount(), 0);
    // The hidden row stays among all rows but can no longer be selected, so the selection moves to
    // the first row still shown. Unlike the fallback on opening, this move is remembered, as the
    // next check shows.
    EXPECT_EQ(courses.SelectedItem(), courses.FilteredItems()->Rows().front()) << "the first shown row";
    EXPECT_EQ(MasterDetailSelection::CourseMemory::LastSelectedCourseId(), SelectedCourse(courses));
    EXPECT_EQ(courses.AllItems().size(), rows.size());
}

TEST_F(MasterDetailPages, AnEmptyCourseListSelectsNothing)
{
    StudentImageStore store;
    HomeShell empty{true, store};
    CoursesMasterDetailViewModel list{CoursesMasterDetailViewModel::Services{
        *empty.data, empty.settings, std::nullopt, [&empty] { return empty.factory->CreateCourse(); }}};
    // A remembered id with no rows at all: neither the id nor the fallback to a first row can give
    // a selection, so item and pane both stay null.
    MasterDetailSelection::CourseMemory::LastSelectedCourseId() = 5;
    CoursesMasterDetailPage page(list, empty.messenger);
    vellora::test::WaitFor(page.Init(QVariant()));
    EXPECT_EQ(list.FilteredItems()->rowCount(), 0);
    EXPECT_EQ(list.SelectedItem(), nullptr);
    EXPECT_EQ(list.Detail(), nullptr);
}

// One way of opening the student page. The two flags say which ids in the parameter exist, and the
// expected filter and student are worked out from them.
struct StudentPageCase
{
    // Also becomes the last part of the test's name, so it may hold only characters that
    // GoogleTest accepts there.
    const char* name;
    // "%1" the course, "%2" the student.
    QString parameter;
    // False puts an id into the parameter that matches no course, and the page then stays on the
    // filter for all courses at index 0.
    bool courseKnown;
    bool studentKnown;
};

class StudentPageParameters : public MasterDetailPages, public ::testing::WithParamInterface<StudentPageCase>
{};

TEST_P(StudentPageParameters, OpenOnTheCourseFilterAndTheStudent)
{
    // The list is read once before the page opens, because the real ids for the parameter come
    // from its filters and rows.
    vellora::test::WaitFor(students.LoadItems());
    ASSERT_GT(students.Filters().size(), 1);
    // Filter 0 stands for all courses, and the single courses follow from index 1. The size check
    // above guards both this access and the id taken from it.
    const int courseId = *students.Filters().at(1)->CourseId();
    // This student is not the head of the full list, so the cases with a known student cannot pass
    // through the fallback to the first row.
    const int studentId = StudentOf(courseId);
    ASSERT_GT(studentId, 0);
    const StudentPageCase& c = GetParam();
    // Each call fills the lowest marker left: course 3 and student 12 turn the pattern into
    // 3___12, and a further part after a second separator stays as it is.
    const QString parameter =
        c.parameter.arg(c.courseKnown ? courseId : 987654).arg(c.studentKnown ? studentId : 987655);

    auto page = OpenStudents(parameter);
    EXPECT_EQ(students.SelectedFilterIndex(), c.courseKnown ? 1 : 0);
    EXPECT_EQ(SelectedStudent(students), c.studentKnown ? studentId : students.AllIds().front());
    ASSERT_NE(students.Detail(), nullptr);
    EXPECT_EQ(qobject_cast<StudentDetailViewModel*>(students.Detail())->Student()->Id(),
              SelectedStudent(students));
    // With an unknown course all students are listed, so membership is checked only where a course
    // filter applies.
    if (c.courseKnown) {
        for (QObject* row : students.FilteredItems()->Rows()) {
            const int id = qobject_cast<StudentViewModel*>(row)->Id();
            const QList<Student> ofCourse = home.data->GetStudents(courseId);
            EXPECT_TRUE(
                std::any_of(ofCourse.begin(), ofCourse.end(), [id](const Student& s) { return s.id == id; }));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StudentPageParameters,
    ::testing::Values(StudentPageCase{"CourseAndStudent", u"%1___%2"_s, true, true},
                      StudentPageCase{"AFurtherPartIsIgnored", u"%1___%2___Views.StudentInCourseGradesView"_s,
                                      true, true},
                      StudentPageCase{"AnUnknownCourseTakesAllCourses", u"%1___%2"_s, false, true},
                      StudentPageCase{"AnUnknownStudentTakesTheFirstRow", u"%1___%2"_s, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MasterDetailPages, TheStudentPageKeepsItsParameterAcrossReloads)
{
    vellora::test::WaitFor(students.LoadItems());
    const int courseId = *students.Filters().at(1)->CourseId();
    const int studentId = StudentOf(courseId);
    auto page = OpenStudents(u"%1___%2"_s.arg(courseId).arg(studentId));
    const QList<QObject*> rows = students.AllItems();
    // Each read of the list makes its course filters anew; unchanged students keep their rows.
    const QList<ItemFilterViewModel*> filters = students.Filters();

    // A grade changed or students chosen for grading: no reload.
    GradingCriteria criteria;
    // Neither kind changes which students are listed. The unchanged pointers of rows and filters
    // show that no read took place.
    for (const int kind :
         {StudentGradeChangedMessage::StudentsAdded, StudentGradeChangedMessage::GradeChanged}) {
        home.messenger.Send(StudentGradeChangedMessage{criteria, std::vector<Student>{}, std::nullopt, kind});
        EXPECT_EQ(students.AllItems(), rows) << kind;
        EXPECT_EQ(students.Filters(), filters) << kind;
    }
    // A grade deleted, or a student deleted: the list is read anew and the page's student selected again.
    students.select(0);
    home.messenger.Send(StudentGradeChangedMessage{criteria, std::vector<Student>{}, std::nullopt,
                                                   StudentGradeChangedMessage::GradeDeleted});
    // The filters are made anew with each read, so different pointers prove the reload. The old
    // ones are only compared and must not be followed, as their objects may be gone.
    EXPECT_NE(students.Filters(), filters);
    EXPECT_EQ(SelectedStudent(students), studentId);
    // Moves the selection off the student again, so that the second reload has to find the student
    // through the page's parameter and not through what the first reload left selected.
    students.select(0);
    home.messenger.Send(ReloadStudentMasterDetailMessage{});
    EXPECT_EQ(SelectedStudent(students), studentId);
    EXPECT_EQ(students.SelectedFilterIndex(), 1);

    // A page opened with no text parameter (a student id alone) applies none.
    auto plain = OpenStudents(QVariant(studentId));
    // The parameter is shared by all pages of this type. Opening a second page with a bare number
    // clears what the first one stored, and the filter goes back to all courses.
    EXPECT_FALSE(StudentsMasterDetailPage::NavigationParameter());
    EXPECT_EQ(students.SelectedFilterIndex(), 0);
}

TEST_F(MasterDetailPages, ARenameOrNewPictureRefreshesOnlyThatStudentsRow)
{
    vellora::test::WaitFor(students.LoadItems());
    const int courseId = *students.Filters().at(1)->CourseId();
    const int studentId = StudentOf(courseId);
    auto page = OpenStudents(u"%1___%2"_s.arg(courseId).arg(studentId));
    auto* row = qobject_cast<StudentViewModel*>(students.SelectedItem());
    ASSERT_NE(row, nullptr);
    const QList<QObject*> rows = students.AllItems();

    Student renamed = row->GetStudent();
    renamed.firstName = u"Zoe"_s;
    renamed.lastName = u"Renamed"_s;
    // As with a renamed course, the new name is in the message only and not in the stored data, so
    // it can reach the row and the pane only by being applied to them.
    home.messenger.Send(StudentNameChangedMessage{renamed});
    EXPECT_EQ(students.SelectedItem(), row);
    EXPECT_EQ(row->FirstName(), u"Zoe"_s);
    EXPECT_EQ(qobject_cast<StudentDetailViewModel*>(students.Detail())->Student()->FirstName(), u"Zoe"_s);
    QList<QObject*> after = students.AllItems();
    QList<QObject*> before = rows;
    std::sort(after.begin(), after.end());
    std::sort(before.begin(), before.end());
    EXPECT_EQ(after, before) << "the same row objects, not a reload";

    QSignalSpy picture(row, &StudentViewModel::imageSourceChanged);
    // Watches a row other than the student's own: index 1 if the student is in front, index 0
    // otherwise.
    QSignalSpy others(qobject_cast<StudentViewModel*>(rows.at(rows.front() == row ? 1 : 0)),
                      &StudentViewModel::imageSourceChanged);
    home.messenger.Send(StudentImageChangedMessage{renamed});
    EXPECT_GE(picture.count(), 1);
    EXPECT_EQ(others.count(), 0);
    EXPECT_EQ(students.SelectedItem(), row);
}

TEST_F(MasterDetailPages, StepsThroughTheShownRowsFromThePane)
{
    auto page = OpenCourses();
    courses.select(0);
    const int rows = courses.FilteredItems()->rowCount();
    ASSERT_GT(rows, 1);
    // The pane is asked for again at each step, because a new selection may bring a new pane and
    // leave an older pointer stale.
    courses.Detail()->SelectPreviousItemCommand()->execute();
    EXPECT_EQ(courses.SelectedRow(), 0) << "nothing before the first";
    // Goes one step further than there are rows. With 3 rows the expected rows are 1, 2 and 2: the
    // last step stays on the final row instead of wrapping to the first.
    for (int row = 1; row < rows + 1; ++row) {
        courses.Detail()->SelectNextItemCommand()->execute();
        EXPECT_EQ(courses.SelectedRow(), std::min(row, rows - 1));
    }
}

// The course list: search by title or code, one order by title, archived courses through the
// sorting panel, and several courses deleted at once.
class CourseList : public MasterDetailPages
{
protected:
    QStringList ShownTitles() const
    {
        QStringList titles;
        for (QObject* row : courses.FilteredItems()->Rows()) {
            titles << qobject_cast<CourseViewModel*>(row)->Title();
        }
        return titles;
    }
    // Writes straight to the data and sends no message, so it has to run before the page opens for
    // the course to be listed. The code goes into the text field courseId; the numeric id comes
    // from the insert and is in the returned copy.
    Course AddCourse(const QString& title, const QString& code, bool hidden = false)
    {
        Course course;
        course.title = title;
        course.courseId = code;
        course.courseColor = u"#FF33B5E5"_s;
        course.isHidden = hidden;
        home.data->InsertObject(course);
        return course;
    }
};

TEST_F(CourseList, SearchesTitleAndCodeInAnyCase)
{
    AddCourse(u"Zoology club"_s, u"ZX-17b"_s);
    auto page = OpenCourses();
    EXPECT_TRUE(courses.IsSearchingAvailable());
    struct Case
    {
        QString query;
        bool found;
    };
    // The query may differ in case, may match the code or the title, and may lie anywhere in the
    // text, even across a space as in "logy cl". The last one differs from the code by a single
    // digit and finds nothing.
    for (const Case& c : {Case{u"zx-17B"_s, true}, Case{u"ZOOLOGY"_s, true}, Case{u"logy cl"_s, true},
                          Case{u"zx-18"_s, false}}) {
        courses.search(c.query);
        EXPECT_EQ(ShownTitles().contains(u"Zoology club"_s), c.found) << c.query.toStdString();
    }
    courses.search(QString());
    EXPECT_EQ(courses.FilteredItems()->rowCount(), courses.AllItems().size());
}

TEST_F(CourseList, ListsByTitleWithArchivedCoursesThroughTheSortingPanel)
{
    AddCourse(u"AAA archived"_s, QString(), true);
    settings.SetHideCourses(true);
    auto page = OpenCourses();
    EXPECT_FALSE(ShownTitles().contains(u"AAA archived"_s));
    QStringList sorted = ShownTitles();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& x, const QString& y) { return x.localeAwareCompare(y) < 0; });
    EXPECT_EQ(ShownTitles().size(), sorted.size());

    auto* sorting = qobject_cast<CourseSortingViewModel*>(courses.Sorting());
    ASSERT_NE(sorting, nullptr);
    EXPECT_EQ(courses.Sorting(), sorting);
    EXPECT_FALSE(sorting->ShowHiddenCourses());
    // A reset of the shown rows stands for one round of filtering and sorting, so the spy tells a
    // real change from a value set twice.
    QSignalSpy refreshed(courses.FilteredItems(), &QAbstractItemModel::modelReset);
    sorting->SetShowHiddenCourses(false);
    EXPECT_EQ(refreshed.count(), 0) << "the same value sorts nothing";

    const QList<QObject*> rows = courses.AllItems();
    // The panel's switch is the inverse of the stored setting: showing hidden courses turns hiding
    // off. The shown rows are reset once, while the row objects stay.
    sorting->SetShowHiddenCourses(true);
    EXPECT_FALSE(settings.HideCourses());
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(courses.AllItems(), rows) << "no reload";
    ASSERT_FALSE(ShownTitles().isEmpty());
    EXPECT_EQ(ShownTitles().front(), u"AAA archived"_s) << "hidden courses sort with the others";
    EXPECT_DOUBLE_EQ(qobject_cast<CourseViewModel*>(courses.FilteredItems()->Rows().front())->Opacity(), 0.5);
}

TEST_F(CourseList, DeletesTheSelectedCoursesAtOnce)
{
    for (const QString& title : {u"Delete 1"_s, u"Delete 2"_s, u"Delete 3"_s}) {
        AddCourse(title, QString());
    }
    auto page = OpenCourses();
    // Row index 3 is used below, so at least four rows are needed: the three added here and one of
    // the demo school.
    ASSERT_GE(courses.FilteredItems()->rowCount(), 4);
    QList<int> deleted;
    QObject listener;
    // The message is a plain course, so the token is what marks it as a deletion. The list it
    // fills is declared before the listener and outlives it.
    home.messenger.Register<Course>(
        &listener, [&deleted](const Course& course) { deleted << course.id; }, CourseDeletedToken);

    courses.ToggleSelectionCommand()->execute();
    QList<int> chosen;
    // Chosen out of row order on purpose: the deletions are later compared with this list
    // including its order, so they have to follow the order of choosing and not that of the rows.
    for (int row : {1, 3, 0}) {
        auto* course = qobject_cast<CourseViewModel*>(courses.FilteredItems()->Rows().at(row));
        chosen << course->CourseId();
        courses.setItemInMultiSelection(course, true);
    }
    ASSERT_TRUE(courses.DeleteSelectedItemsCommand()->canExecute());

    // Cancel keeps everything.
    home.dialogs.confirmationAnswer = 2;
    ASSERT_TRUE(WaitFor(courses.DeleteSelectedItemsCommand()->ExecuteAsync()));
    EXPECT_EQ(home.dialogs.confirmationMessages.back(),
              u"Do you want to delete the (3) selected course(s) permanently?"_s);
    EXPECT_TRUE(deleted.isEmpty());
    EXPECT_EQ(courses.SelectedItems().size(), 3);
    EXPECT_TRUE(courses.IsMultiSelectionActive());

    home.dialogs.confirmationAnswer = 1;
    ASSERT_TRUE(WaitFor(courses.DeleteSelectedItemsCommand()->ExecuteAsync()));
    EXPECT_EQ(deleted, chosen);
    // Each course must be gone from the stored data and from the list, since either could be
    // updated without the other.
    for (const int id : chosen) {
        EXPECT_FALSE(home.data->GetCourse(id).has_value()) << id;
        EXPECT_FALSE(courses.AllIds().contains(id)) << id;
    }
    EXPECT_FALSE(courses.IsMultiSelectionActive());
    EXPECT_TRUE(courses.SelectedItems().isEmpty());
    EXPECT_FALSE(courses.DeleteSelectedItemsCommand()->canExecute());
}

TEST_F(CourseList, AddsThroughTheAddCourseDialog)
{
    // A list of its own, because the fixture's list is built without a maker for the add dialog.
    // The course maker is left empty, as no page opens and no course is read here.
    CoursesMasterDetailViewModel list{CoursesMasterDetailViewModel::Services{
        *home.data,
        home.settings,
        CourseViewModelServices{*home.data, *home.commands, home.dialogs, home.outside, home.outside,
                                home.navigation, home.messenger},
        {},
        [] { return std::make_unique<FakeDialogViewModel>(nullptr); }}};
    list.AddItemCommand()->execute();
    ASSERT_EQ(home.dialogs.shown.size(), 1u);
    EXPECT_EQ(home.dialogs.shown.back().title, u"Add course"_s);
    EXPECT_EQ(home.dialogs.shown.back().templateName, u"AddCourseTemplate"_s);
    EXPECT_EQ(home.dialogs.shown.back().primaryText, u"Add"_s);
    home.dialogs.Finish(2);
    // Checked right after the dialog finishes, without a wait, so closing it has to end the
    // command at once.
    EXPECT_FALSE(list.AddItemCommand()->running());
}

TEST_F(CourseList, ShowsTheRunningTermFirstAndTheOlderOnesOnRequest)
{
    const Course single = *WaitFor(home.commands->AddCourse(u"AAA single"_s, u"#112233"_s, 1));
    // Continuing a course returns the new term as a course with its own id. After two calls the
    // variable holds the running term, and the two older ids are kept aside for the order check.
    Course chain = *WaitFor(home.commands->AddCourse(u"AAB chain"_s, u"#112233"_s, 1));
    const int firstTerm = chain.id;
    chain = *WaitFor(home.commands->ContinueCourse(chain.id));
    const int secondTerm = chain.id;
    chain = *WaitFor(home.commands->ContinueCourse(chain.id));
    auto page = OpenCourses();

    // Goes from an id to a shown row: its index in all ids is also its index in all rows, and that
    // row object is then looked up among the shown ones. An id at index 5 may thus be shown row 2.
    // An unlisted id would give an invalid index.
    const auto open = [this](int courseId) {
        const int row = static_cast<int>(courses.FilteredItems()->Rows().indexOf(
            courses.AllItems().at(courses.AllIds().indexOf(courseId))));
        courses.select(row);
        return qobject_cast<CourseDetailViewModel*>(courses.Detail());
    };
    CourseDetailViewModel* detail = open(single.id);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->LoadedTermTitles(), QStringList{u"Running course"_s});
    EXPECT_FALSE(detail->HasUnloadedTerms());
    // The only term of a course cannot be deleted, even though it is the running one.
    EXPECT_FALSE(detail->SelectedTerm()->Course()->ShowDeleteTermFlyoutCommand()->canExecute());

    // Another course brings another pane, so the pointer is fetched again instead of reusing the
    // first one.
    detail = open(chain.id);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->HasUnloadedTerms());
    EXPECT_EQ(detail->LoadedTerms().size(), 1);
    detail->LoadAllTermsCommand()->execute();
    EXPECT_FALSE(detail->HasUnloadedTerms());
    QList<int> ids;
    for (CourseDetailTermViewModel* term : detail->LoadedTerms()) {
        ids << term->Course()->CourseId();
    }
    EXPECT_EQ(ids, (QList<int>{chain.id, secondTerm, firstTerm})) << "newest first";
    EXPECT_EQ(detail->LoadedTermTitles().front(), u"Running course"_s);
    EXPECT_EQ(detail->SelectedTermIndex(), 0);

    // The term menu is the shown term's: "Delete term" runs only for the running term.
    const auto deleteEntry = [detail] {
        for (MenuItemViewModel* item : detail->SelectedTerm()->MenuItems()) {
            if (item->Header() == u"Delete term"_s) {
                return item;
            }
        }
        // The cast gives this return the same type as the one in the loop. A bare null pointer has
        // a type of its own, and the lambda's return type could not be deduced.
        return static_cast<MenuItemViewModel*>(nullptr);
    };
    ASSERT_NE(deleteEntry(), nullptr);
    EXPECT_TRUE(deleteEntry()->IsEnabled());
    // The terms run from newest to oldest, so index 2 of the three is the first term.
    detail->SetSelectedTermIndex(2);
    EXPECT_EQ(detail->SelectedTerm()->Course()->CourseId(), firstTerm);
    EXPECT_FALSE(deleteEntry()->IsEnabled());
}

TEST_F(CourseList, ShowAllGradesIsTheSettingAndTellsTheGradeViews)
{
    auto page = OpenCourses();
    auto* detail = qobject_cast<CourseDetailViewModel*>(courses.Detail());
    ASSERT_NE(detail, nullptr);
    int told = 0;
    QObject listener;
    home.messenger.Register<ShowAllGradesChangedMessage>(
        &listener, [&told](const ShowAllGradesChangedMessage&) { ++told; });
    // Fixes the starting value directly in the fake settings, so the next call sets the same value
    // and must send nothing. Only the real change after it is told, once.
    settings.m_ShowAllGrades = false;
    detail->SetShowAllGrades(false);
    EXPECT_EQ(told, 0);
    detail->SetShowAllGrades(true);
    EXPECT_TRUE(settings.ShowAllGrades());
    EXPECT_TRUE(detail->ShowAllGrades());
    EXPECT_EQ(told, 1);
}

// The pane offers the grade settings while the course has students: the first student typed into
// an empty course, shown in the pane, brings them, and the last one removed takes them away.
TEST_F(CourseList, TheGradeSettingsFollowTheCoursesFirstAndLastStudent)
{
    const Course empty = *WaitFor(home.commands->AddCourse(u"AAA empty"_s, u"#112233"_s, 1));
    auto page = OpenCourses();
    // The new course's row depends on the title order, so it is found through its id and then
    // translated into a shown row.
    const int row = static_cast<int>(
        courses.FilteredItems()->Rows().indexOf(courses.AllItems().at(courses.AllIds().indexOf(empty.id))));
    courses.select(row);
    auto* detail = qobject_cast<CourseDetailViewModel*>(courses.Detail());
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->Course()->CourseId(), empty.id);
    EXPECT_FALSE(detail->HasStudents());
    QSignalSpy changed(detail, &CourseDetailViewModel::hasStudentsChanged);

    const std::optional<Student> student =
        WaitFor(home.commands->AddNewStudentToCourse(u"Anna"_s, u"Schmidt"_s, empty, Gender::Undefined));
    ASSERT_TRUE(student);
    // The student is stored before the message goes out, so a pane that reads the course again on
    // the message finds the student.
    home.messenger.Send(StudentChangedMessage{*student, empty, StudentChangedMessage::Added});
    EXPECT_TRUE(detail->HasStudents());
    EXPECT_GE(changed.count(), 1) << "the pane's grade settings stayed hidden";

    // Empties the spy, so that the last check counts only what the removal announces.
    changed.clear();
    // Left through the row's menu, which names neither the student nor the course.
    WaitFor(home.commands->LeaveCourse(empty.id, student->id));
    home.messenger.Send(ReloadStudentMasterDetailMessage{});
    EXPECT_FALSE(detail->HasStudents());
    EXPECT_GE(changed.count(), 1) << "the pane's grade settings stayed shown";
}

// A student who leaves a course through a row's menu is gone from the course's count in the list.
TEST_F(CourseList, ARowCountsTheStudentsAgainWhenOneLeaves)
{
    auto page = OpenCourses();
    CourseViewModel* row = LaterCourse();
    ASSERT_NE(row, nullptr);
    const int student = StudentOf(row->CourseId());
    ASSERT_NE(student, -1);
    // The count is optional and is filled by this load. The value before the student leaves serves
    // as the base for the check.
    WaitFor(row->LoadStudentCount());
    ASSERT_TRUE(row->StudentCount());
    const int before = *row->StudentCount();

    WaitFor(home.commands->LeaveCourse(row->CourseId(), student));
    home.messenger.Send(ReloadStudentMasterDetailMessage{});
    // Loads once more after the message. A row that held on to its first count would fail here:
    // from 24 students the expected count is 23, and the text reads "Students: 23".
    WaitFor(row->LoadStudentCount());
    EXPECT_EQ(row->StudentCount(), before - 1);
    EXPECT_EQ(row->DisplayStudentsCountLong(), u"Students: "_s + QString::number(before - 1));
}

// Back on the home page, the agenda and the students are read again: a lesson and a student that
// came in without a message show.
TEST_F(MasterDetailPages, TheHomePageReadsItsListsAgainWhenTheTeacherComesBack)
{
    // Both lists are filled first, so that what appears later can only come from the second read.
    vellora::test::WaitFor(home.agenda->LoadAgenda());
    vellora::test::WaitFor(home.main->LoadStudents(true));
    const int studentsBefore = home.main->Students()->rowCount();
    // Only the day headers carry a date. Lesson rows fail the cast and are passed over, and a day
    // without any header counts as not shown.
    const auto showsDay = [this](const QDate& day) {
        const AgendaListModel& items = *home.agenda->Items();
        for (int row = 0; row < items.rowCount(); ++row) {
            if (const auto* header = qobject_cast<AgendaItemDayViewModel*>(items.At(row))) {
                if (header->Day().ToQDate() == day) {
                    return true;
                }
            }
        }
        return false;
    };
    // Sunday, 8 March 2026: the demo school has no lesson.
    const DateTime sunday(2026, 3, 8);
    ASSERT_FALSE(showsDay(sunday.ToQDate()));
    const Course course = home.main->Courses()->At(0)->Course();
    // Lesson, student and membership go straight into the data without a message, so the page can
    // learn of them only by reading again.
    home.data->CreateAdHocLesson(sunday, course.id, false);
    Student student;
    student.firstName = u"Newly"_s;
    student.lastName = u"Arrived"_s;
    home.data->InsertObject(student);
    CourseMembership membership;
    // The membership needs both ids, so the student is inserted before it; the insert is what
    // gives the student its id.
    membership.courseFK = course.id;
    membership.studentFK = student.id;
    home.data->InsertObject(membership);

    vellora::test::WaitFor(home.main->Reinit());
    EXPECT_TRUE(showsDay(sunday.ToQDate()));
    EXPECT_EQ(home.main->Students()->rowCount(), studentsBefore + 1);
}

// The home page reads its lists as it opens, its first visit and each later one, whether its view
// is new or kept from an earlier visit: the view starts no read of its own.
TEST_F(MasterDetailPages, TheHomePageReadsItsAgendaAndStudentsAsItOpens)
{
    // Both lists start empty, so any rows seen afterwards were read by the opening itself.
    ASSERT_EQ(home.agenda->Items()->rowCount(), 0);
    ASSERT_EQ(home.main->Students()->rowCount(), 0);
    vellora::test::WaitFor(home.main->Init(QVariant()));
    // The reads may still be under way when the opening returns, so the rows are waited for, up to
    // five seconds each.
    EXPECT_TRUE(QTest::qWaitFor([this] { return home.agenda->Items()->rowCount() > 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return home.main->Students()->rowCount() > 0; }, 5000));

    // Sunday, 8 March 2026: the demo school has no lesson; stored past the program's messages.
    const int rowsBefore = home.agenda->Items()->rowCount();
    home.data->CreateAdHocLesson(DateTime(2026, 3, 8), home.main->Courses()->At(0)->Course().id, false);
    vellora::test::WaitFor(home.main->Init(QVariant()));
    // One lesson can add a day header as well as its own row, so the check asks for more rows and
    // not for an exact number.
    EXPECT_TRUE(QTest::qWaitFor([&] { return home.agenda->Items()->rowCount() > rowsBefore; }, 5000));
}

// The student page on a window at least as high as wide shows the home page's student list, which
// the page builds as it opens: its view reads nothing, and the home page may never have opened.
TEST_F(MasterDetailPages, TheStudentPageBuildsTheHomeListItShows)
{
    ASSERT_EQ(home.main->Students()->rowCount(), 0);
    StudentsMasterDetailPage page(students, home.messenger);
    // Set before the page opens, because opening is what runs the loader. The list is passed as a
    // plain pointer that the shell owns, and the shell outlives the page.
    page.SetLegacyList(home.main.get(), [this] { home.main->loadStudents(); });
    vellora::test::WaitFor(page.Init(QVariant()));
    EXPECT_TRUE(QTest::qWaitFor([this] { return home.main->Students()->rowCount() > 0; }, 5000));
}

} // namespace
} // namespace vellora::test
