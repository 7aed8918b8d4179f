#include "gradingfixture.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/coursemembers/editattendanceviewmodel.h"
#include "viewmodels/courses/coursepageviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/courses/studentsperformanceviewmodel.h"
#include "viewmodels/grading/choosegradeviewmodels.h"
#include "viewmodels/students/remarkstatusviewmodel.h"
#include "viewmodels/students/studentmessages.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QThreadPool>

#include <functional>
#include <optional>

namespace vellora::test {
namespace {

using namespace Qt::StringLiterals;

// Runs the event loop until the condition holds, at most five seconds: the grid reads on workers.
template <typename Condition>
bool Until(Condition condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A graded course "Math 2b" with three students (stored out of their order) and a grid over it.
class StudentsPerformanceTest : public GradingStoreTest
{
protected:
    void SetUp() override
    {
        DateTime::SetClock([] { return DateTime(2026, 10, 5, 10, 0, 0, 0, DateTimeKind::Utc); });
        GradingStoreTest::SetUp();
        course = AddGradedCourse(u"Math 2b"_s);
        for (const auto& [first, last] : {std::pair{u"Bert"_s, u"Berg"_s}, std::pair{u"Anna"_s, u"Adler"_s},
                                          std::pair{u"Carl"_s, u"Cramer"_s}}) {
            const Student student = AddStudent(first, last);
            students << student;
            memberships << Enrol(course, student);
        }
        // Every member gets a record of an item graded at a date.
        quiz = AddItem(course, u"Tests"_s, u"Quiz"_s);
    }

    void TearDown() override
    {
        // Rows read on workers after the last step (a batch rebuilds each graded row) end before
        // the store goes. Handling the last events may start one more read, so the pool is drained
        // until nothing is left to start.
        do {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        } while (QThreadPool::globalInstance()->activeThreadCount() > 0);
        GradingStoreTest::TearDown();
        DateTime::SetClock({});
    }

    std::unique_ptr<StudentsPerformanceViewModel> Grid(const Course& of, bool besideCourseList = false)
    {
        auto grid = std::make_unique<StudentsPerformanceViewModel>(
            StudentsPerformanceServices{Grading(), {}, besideCourseList});
        grid->SetCourse(of);
        Await(grid->LoadStudents(true));
        return grid;
    }

    static QStringList Titles(const StudentsPerformanceViewModel& grid)
    {
        QStringList titles;
        for (const StudentPerformanceHeaderViewModel* header : grid.HeaderItems()) {
            titles << header->DisplayName();
        }
        return titles;
    }

    static QStringList Names(const StudentsPerformanceViewModel& grid)
    {
        QStringList names;
        for (const StudentPerformanceViewModel* row : grid.Rows()) {
            names << row->DisplayName();
        }
        return names;
    }

    StudentPerformanceViewModel* RowOf(const StudentsPerformanceViewModel& grid, const Student& student)
    {
        for (StudentPerformanceViewModel* row : grid.Rows()) {
            if (row->StudentId() == student.id) {
                return row;
            }
        }
        ADD_FAILURE() << "no row of " << student.id;
        return nullptr;
    }

    // The grade cell of the row under the header with the title.
    static StudentPerformanceCellViewModel* CellOf(const StudentsPerformanceViewModel& grid,
                                                   const StudentPerformanceViewModel& row,
                                                   const QString& title)
    {
        const int at = static_cast<int>(Titles(grid).indexOf(title));
        return at >= 6 ? row.CellAt(at - 6) : nullptr;
    }

    RemarkStatus AddStatus(const QString& title, const std::optional<QString>& icon)
    {
        RemarkStatus status;
        status.title = title;
        status.icon = icon;
        data->InsertObject(status);
        return status;
    }

    Course course;
    GradingCriteria quiz;
    QList<Student> students;
    QList<CourseMembership> memberships;
};

TEST_F(StudentsPerformanceTest, ListsTheStudentsInOrderUnderSixAttendanceHeadersAndTheCategories)
{
    const auto grid = Grid(course);
    EXPECT_EQ(Names(*grid), (QStringList{u"Anna Adler"_s, u"Bert Berg"_s, u"Carl Cramer"_s}));
    EXPECT_TRUE(grid->HasStudents());
    const QStringList titles = Titles(*grid);
    EXPECT_EQ(titles.mid(0, 6), (QStringList{u"No excuse"_s, u"Excused"_s, u"Late"_s, u"Late (excused)"_s,
                                             u"Homework missing"_s, u"No working material"_s}));
    QStringList marks;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(grid->HeaderItems().at(i)->Kind(), StudentPerformanceKind::Attendance);
        marks << grid->HeaderItems().at(i)->IconModifier();
    }
    EXPECT_EQ(marks, (QStringList{u"?"_s, u"E"_s, u"?"_s, u"E"_s, u"?"_s, u"?"_s}));
    // Show all grades is off: every category has a column, no graded item has one.
    EXPECT_TRUE(titles.contains(u"Tests"_s));
    EXPECT_FALSE(titles.contains(u"Quiz"_s));
    for (const StudentPerformanceViewModel* row : grid->Rows()) {
        EXPECT_EQ(row->Cells().size(), titles.size() - 6);
    }
}

// The grid makes each cell at its column's width and lays the columns out by the headers' widths:
// both are the header's, and a column past the last has none.
TEST_F(StudentsPerformanceTest, EachColumnAndItsCellsAreAsWideAsTheColumnsHeader)
{
    const auto grid = Grid(course);
    const StudentPerformanceTableModel& table = *grid->SortedStudents();
    ASSERT_GT(table.rowCount(), 0);
    const int columns = static_cast<int>(grid->HeaderItems().size());
    ASSERT_EQ(table.columnCount(), columns);
    for (int column = 0; column < columns; ++column) {
        const int width = grid->HeaderItems().at(column)->Width();
        EXPECT_EQ(grid->columnWidth(column), width) << column;
        for (int row = 0; row < table.rowCount(); ++row) {
            EXPECT_EQ(
                table.data(table.index(row, column), StudentPerformanceTableModel::ColumnWidthRole).toInt(),
                width)
                << row << ", " << column;
        }
    }
    EXPECT_EQ(grid->columnWidth(-1), 0);
    EXPECT_EQ(grid->columnWidth(columns), 0);
}

// The grade columns are narrower where the grid stands beside the list of courses, whichever page
// is in front when the table comes back: the list's page is made current after its grid reads.
TEST_F(StudentsPerformanceTest, GradeColumnsTakeTheirWidthFromWhereTheGridStandsNotFromThePageInFront)
{
    struct Case
    {
        const char* name;
        bool besideCourseList;
        QString pageInFront; // none when empty
        int width;
    };
    const Case cases[] = {
        {"beside the list before any page is in front", true, QString(), 68},
        {"beside the list while the home page is still in front", true, u"Views.HomePage"_s, 68},
        {"on the course page while the list of courses is in front", false, u"Views.NewCoursesPage"_s, 100},
        {"on the course page in front", false, u"Views.CourseView"_s, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pages.pages.clear();
        if (!c.pageInFront.isEmpty()) {
            pages.pages.emplace_back(c.pageInFront, nullptr);
        }
        const auto grid = Grid(course, c.besideCourseList);
        const int at = static_cast<int>(Titles(*grid).indexOf(u"Tests"_s));
        ASSERT_GE(at, 6);
        EXPECT_EQ(grid->HeaderItems().at(at)->Width(), c.width);
        EXPECT_EQ(grid->columnWidth(at), c.width);
        ASSERT_EQ(grid->Rows().size(), students.size());
        for (const StudentPerformanceViewModel* row : grid->Rows()) {
            EXPECT_EQ(CellOf(*grid, *row, u"Tests"_s)->Width(), c.width) << row->StudentId();
        }
    }
}

TEST_F(StudentsPerformanceTest, GradedItemsShowWithShowAllGradesOnlyOnceSomeoneHasARecord)
{
    const GradingCriteria missed = AddItem(course, u"Tests"_s, u"Missed"_s);
    // A grade at a date gives every member a record of the item; remove them for "Missed".
    for (const GradingRecord& record : data->GetGradingRecords(missed)) {
        data->DeleteObject(record);
    }
    const struct
    {
        bool showAll;
        bool quizShown;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        settings.m_ShowAllGrades = c.showAll;
        const auto grid = Grid(course);
        EXPECT_EQ(Titles(*grid).contains(u"Quiz"_s), c.quizShown) << c.showAll;
        EXPECT_FALSE(Titles(*grid).contains(u"Missed"_s)) << c.showAll;
    }
}

TEST_F(StudentsPerformanceTest, ACourseWithoutTreeStatusesOrStudentsHasTheAttendanceColumnsOnly)
{
    const Course empty = AddCourse(u"Choir"_s);
    const auto grid = Grid(empty);
    EXPECT_EQ(grid->HeaderItems().size(), 6); // with the student column: seven
    EXPECT_EQ(grid->SortedStudents()->columnCount(), 6);
    EXPECT_EQ(grid->SortedStudents()->rowCount(), 0);
    EXPECT_FALSE(grid->HasStudents());
}

TEST_F(StudentsPerformanceTest, HeadersAndCellsShareOneRuleForRemarkStatuses)
{
    const QString known = RemarkStatusViewModel::Icons().first().Name;
    const RemarkStatus talks = AddStatus(u"Talks"_s, known);
    AddStatus(u"Unknown icon"_s, u"NoSuchIcon"_s);
    AddStatus(u"No icon"_s, std::nullopt);
    const Attendance attendance = Attend(course, memberships.at(0), AttendanceStatusEnum::Present);
    AttendanceRemark remark;
    remark.attendanceFK = attendance.id;
    remark.remarkStatusFK = talks.id;
    data->InsertObject(remark);

    const auto grid = Grid(course);
    const QStringList titles = Titles(*grid);
    EXPECT_EQ(titles.at(6), u"Talks"_s);
    EXPECT_FALSE(titles.contains(u"Unknown icon"_s));
    EXPECT_FALSE(titles.contains(u"No icon"_s));
    for (const StudentPerformanceViewModel* row : grid->Rows()) {
        ASSERT_EQ(row->Cells().size(), titles.size() - 6);
        for (qsizetype i = 0; i < row->Cells().size(); ++i) {
            EXPECT_EQ(row->Cells().at(i)->Kind(), grid->HeaderItems().at(i + 6)->Kind()) << i;
        }
    }
    StudentPerformanceCellViewModel* counted = RowOf(*grid, students.at(0))->CellAt(0);
    EXPECT_EQ(counted->DisplayName(), u"1"_s);
    EXPECT_TRUE(counted->IsVisible());
    StudentPerformanceCellViewModel* none = RowOf(*grid, students.at(1))->CellAt(0);
    EXPECT_EQ(none->DisplayName(), u"0"_s);
    EXPECT_FALSE(none->IsVisible());
    EXPECT_EQ(none->Width(), 50);
    // The grid's cell shows the text as the table gives it: nothing for a status not counted.
    const StudentPerformanceTableModel& table = *grid->SortedStudents();
    const auto shown = [&](const Student& student) {
        const int row = static_cast<int>(table.Rows().indexOf(RowOf(*grid, student)));
        return table.data(table.index(row, 6), StudentPerformanceTableModel::TextRole).toString();
    };
    EXPECT_EQ(shown(students.at(0)), u"1"_s);
    EXPECT_EQ(shown(students.at(1)), QString());
}

TEST_F(StudentsPerformanceTest, CountsAttendancesAndSumsTheMinutesLate)
{
    const CourseMembership& bert = memberships.at(0);
    for (const int minutes : {15, 10}) {
        Attendance late = Attend(course, bert, AttendanceStatusEnum::Late);
        late.minutesLate = minutes;
        data->UpdateObject(late);
    }
    Attendance excusedLate = Attend(course, bert, AttendanceStatusEnum::ExcusedLate);
    excusedLate.minutesLate = 5;
    data->UpdateObject(excusedLate);
    // Homework missing on an excused absence is not held against the student; unexcused it is.
    Attend(course, bert, AttendanceStatusEnum::Excused, false, true);
    Attend(course, bert, AttendanceStatusEnum::Missing, false, true, true);

    const auto grid = Grid(course);
    const StudentPerformanceViewModel* row = RowOf(*grid, students.at(0));
    EXPECT_EQ(row->LateCount(), 2);
    EXPECT_EQ(row->DisplayLateText(), u"(25 min.)"_s);
    EXPECT_EQ(row->DisplayLateExcusedText(), u"(5 min.)"_s);
    EXPECT_EQ(row->LateExcusedCount(), 1);
    EXPECT_EQ(row->MissingWithExcuseCount(), 1);
    EXPECT_EQ(row->MissingNoExcuseCount(), 1);
    EXPECT_EQ(row->NoHomeworkCount(), 1);
    EXPECT_EQ(row->NoMaterialCountString(), u"1"_s);
    // No statistics: empty texts, and 0 minutes.
    const StudentPerformanceViewModel* quiet = RowOf(*grid, students.at(1));
    QStringList texts;
    for (int column = 0; column < 6; ++column) {
        texts << quiet->AttendanceText(column);
    }
    EXPECT_EQ(texts, QStringList(6, QString()));
    EXPECT_EQ(quiet->DisplayLateText(), u"(0 min.)"_s);
}

// A student card lists the reusable remarks the student was given, each with its sum, and none that
// the student was never given.
TEST_F(StudentsPerformanceTest, ACardSumsOnlyTheRemarksTheStudentWasGiven)
{
    const QList<RemarkStatusIcon> icons = RemarkStatusViewModel::Icons();
    const RemarkStatus talks = AddStatus(u"Talks"_s, icons.at(0).Name);
    const RemarkStatus helps = AddStatus(u"Helps"_s, icons.at(1).Name);
    for (const AttendanceStatusEnum status : {AttendanceStatusEnum::Present, AttendanceStatusEnum::Late}) {
        const Attendance attendance = Attend(course, memberships.at(0), status);
        AttendanceRemark remark;
        remark.attendanceFK = attendance.id;
        remark.remarkStatusFK = talks.id;
        data->InsertObject(remark);
    }

    const auto grid = Grid(course);
    const QList<RemarkStatusSumViewModel*>& bert = RowOf(*grid, students.at(0))->RemarkStatuus();
    ASSERT_EQ(bert.size(), 1);
    EXPECT_EQ(bert.first()->Title(), u"Talks"_s);
    EXPECT_EQ(bert.first()->IconPath(), icons.at(0).Icon);
    EXPECT_EQ(bert.first()->RemarkStatusSum(), 2);
    EXPECT_NE(bert.first()->RemarkStatus.id, helps.id);
    EXPECT_TRUE(RowOf(*grid, students.at(1))->RemarkStatuus().isEmpty());
}

// Turning "Show all grades" on or off shows the cards' grades anew: every grade announces its
// visibility under the new setting, and the rows stay the same rows.
TEST_F(StudentsPerformanceTest, ShowAllGradesRendersTheCardsGradesAgainWithoutNewRows)
{
    settings.m_ShowAllGrades = false;
    const GradingRecord quizRecord = data->GetGradingRecord(quiz, memberships.at(0)).value();
    Await(commands->ChangeGrade(quiz.id, quizRecord.id, memberships.at(0).id, -1, -1, 4, QString()));
    const auto grid = Grid(course);
    const QList<StudentPerformanceViewModel*> rows = grid->Rows();
    StudentPerformanceViewModel* bert = RowOf(*grid, students.at(0));
    StudentPerformanceGradeViewModel* quizGrade = nullptr;
    for (StudentPerformanceGradeViewModel* grade : bert->Grades()) {
        if (grade->Criteria().id == quiz.id) {
            quizGrade = grade;
        }
    }
    ASSERT_NE(quizGrade, nullptr);
    EXPECT_FALSE(quizGrade->IsVisible()) << "an item's grade shows only with every grade";
    QSignalSpy announced(quizGrade, &StudentPerformanceGradeViewModel::isVisibleChanged);

    settings.m_ShowAllGrades = true;
    messenger.Send(ShowAllGradesChangedMessage{});
    EXPECT_GE(announced.count(), 1);
    EXPECT_TRUE(quizGrade->IsVisible());
    EXPECT_EQ(grid->Rows(), rows);
}

// The course page's students tab: the page makes the grid of its course on first use and keeps
// it; a course without the grid's factory has none.
TEST_F(StudentsPerformanceTest, TheCoursePageMakesItsStudentsGridOnceForItsCourse)
{
    CourseGradingFactories factories;
    int made = 0;
    factories.studentsPerformance = [this, &made](QObject* parent) {
        ++made;
        return new StudentsPerformanceViewModel(StudentsPerformanceServices{Grading(), {}}, parent);
    };
    bool withGrid = false;
    CoursePageViewModel page(*data, pages, messenger, [&] {
        auto viewModel = std::make_unique<CourseViewModel>(settings, Services());
        if (withGrid) {
            viewModel->SetGradingFactories(factories);
        }
        return viewModel;
    });
    Await(page.Init(QString::number(course.id)));
    EXPECT_EQ(page.StudentsPerformance(), nullptr);
    withGrid = true;
    Await(page.Init(QString::number(course.id)));
    StudentsPerformanceViewModel* grid = page.StudentsPerformance();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(page.StudentsPerformance(), grid);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(grid->Course().id, course.id);
    EXPECT_EQ(grid->parent(), &page);
    // The page reads the rows once it opened the course.
    EXPECT_TRUE(grid->IsLoaded());
    EXPECT_EQ(Names(*grid), (QStringList{u"Anna Adler"_s, u"Bert Berg"_s, u"Carl Cramer"_s}));
}

TEST_F(StudentsPerformanceTest, AnOverwrittenCategoryIsBoldInTheCourseColourAndARemarkFramesTheGrade)
{
    settings.m_ShowAllGrades = true;
    const CourseMembership& bert = memberships.at(0);
    Await(commands->OverwriteGrade(Node(course, u"Tests"_s).id, bert.id, 2, std::nullopt));
    const GradingRecord quizRecord = data->GetGradingRecord(quiz, bert).value();
    Await(commands->ChangeGrade(quiz.id, quizRecord.id, bert.id, -1, -1, 4, u"Handed in late"_s));

    const auto grid = Grid(course);
    const StudentPerformanceViewModel& row = *RowOf(*grid, students.at(0));
    StudentPerformanceCellViewModel* tests = CellOf(*grid, row, u"Tests"_s);
    StudentPerformanceCellViewModel* item = CellOf(*grid, row, u"Quiz"_s);
    ASSERT_NE(tests, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(tests->IsBold());
    EXPECT_EQ(tests->GradeColor(), course.courseColor.value());
    EXPECT_FALSE(tests->DisplayName().isEmpty());
    EXPECT_EQ(tests->BorderThickness(), 0);
    EXPECT_FALSE(item->IsBold());
    EXPECT_EQ(item->GradeColor(), u"#5C5B58"_s);
    EXPECT_EQ(item->BorderThickness(), 2);
    EXPECT_EQ(item->Width(), 100); // the grid does not stand beside the list of courses
    EXPECT_TRUE(item->IsInteractive());
    // A student without a grade shows "-" at the category, nothing visible in the tiles.
    const StudentPerformanceViewModel& carl = *RowOf(*grid, students.at(2));
    EXPECT_EQ(CellOf(*grid, carl, u"Tests"_s)->DisplayName(), u"-"_s);
    EXPECT_FALSE(carl.HasVisibleGrades());
    EXPECT_TRUE(row.HasVisibleGrades());
}

TEST_F(StudentsPerformanceTest, HeaderMenusFollowTheKindOfNode)
{
    settings.m_ShowAllGrades = true;
    const auto grid = Grid(course);
    const auto menuOf = [&](const QString& title) {
        QStringList entries;
        StudentPerformanceHeaderViewModel* header = grid->HeaderItems().at(Titles(*grid).indexOf(title));
        for (const MenuItemViewModel* entry : header->MenuItems()) {
            entries << entry->Header() + (entry->IsEnabled() ? u""_s : u" (off)"_s);
        }
        return entries;
    };
    const GradingCriteria root = *data->GetFinalScoreCriteria(course);
    EXPECT_EQ(menuOf(root.title.value_or(QString())),
              (QStringList{u"Add grade (off)"_s, u"Change weight (off)"_s}));
    EXPECT_EQ(menuOf(u"Tests"_s), (QStringList{u"Add grade"_s, u"Change weight"_s}));
    EXPECT_EQ(menuOf(u"Quiz"_s), (QStringList{u"Change weight"_s, u"Delete"_s, u"Grade all students"_s}));
    // A category with a category below it adds no grade of its own.
    const GradingCriteria parent =
        data->GetGradingCriteria(*Node(course, u"Tests"_s).gradingcriteriaFK).value();
    EXPECT_EQ(menuOf(parent.title.value_or(QString())).first(), u"Add grade (off)"_s);
    // Each level lies paler under the first two.
    EXPECT_EQ(grid->HeaderItems().at(Titles(*grid).indexOf(u"Quiz"_s))->Opacity(),
              Node(course, u"Quiz"_s).Level >= 4 ? 0.3 : 0.5);
}

TEST_F(StudentsPerformanceTest, DeletingAGradeAsksFirstAndCancelChangesNothing)
{
    settings.m_ShowAllGrades = true;
    const auto grid = Grid(course);
    StudentPerformanceHeaderViewModel* header = grid->HeaderItems().at(Titles(*grid).indexOf(u"Quiz"_s));
    dialogs.confirmationAnswer = 2;
    ASSERT_TRUE(Run(header->DeleteGradeCommand()));
    EXPECT_TRUE(data->GetGradingCriteria(quiz.id).has_value());
    EXPECT_EQ(dialogs.confirmationMessages.last(), u"\"Quiz\" will be deleted permanently."_s);
    dialogs.confirmationAnswer = 1;
    ASSERT_TRUE(Run(header->DeleteGradeCommand()));
    EXPECT_FALSE(data->GetGradingCriteria(quiz.id).has_value());
    // The grid reads the nodes again: the column is gone.
    ASSERT_TRUE(Until([&] { return !Titles(*grid).contains(u"Quiz"_s); }));
}

TEST_F(StudentsPerformanceTest, AChangedGradeReplacesOnlyItsStudentsRow)
{
    settings.m_ShowAllGrades = true;
    const auto grid = Grid(course);
    QAbstractItemModelTester tester(grid->SortedStudents(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(grid->SortedStudents(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(grid->SortedStudents(), &QAbstractItemModel::dataChanged);
    StudentPerformanceViewModel* bertBefore = RowOf(*grid, students.at(0));
    StudentPerformanceViewModel* annaBefore = RowOf(*grid, students.at(1));
    const GradingRecord record = data->GetGradingRecord(quiz, memberships.at(0)).value();
    Await(commands->ChangeGrade(quiz.id, record.id, memberships.at(0).id, -1, -1, 5, QString()));
    Await(grid->UpdateStudentGrades(students.at(0).id));

    EXPECT_EQ(resets.count(), 0);
    ASSERT_GE(changes.count(), 1);
    const QModelIndex top = changes.last().at(0).toModelIndex();
    const QModelIndex bottom = changes.last().at(1).toModelIndex();
    EXPECT_EQ(top.row(), 1); // Berg comes after Adler
    EXPECT_EQ(bottom.row(), 1);
    EXPECT_NE(RowOf(*grid, students.at(0)), bertBefore);
    EXPECT_EQ(RowOf(*grid, students.at(1)), annaBefore);
    EXPECT_EQ(CellOf(*grid, *RowOf(*grid, students.at(0)), u"Quiz"_s)->DisplayName(),
              GradingSystemExtensions::GetDisplayValue(GradingSystemEnum::Germany1To6, 5));
    // A student without a row changes nothing.
    Await(grid->UpdateStudentGrades(9999));
    EXPECT_EQ(grid->Rows().size(), 3);
}

TEST_F(StudentsPerformanceTest, StudentsJoinOnceAndLeaveOneRowAtATime)
{
    const auto grid = Grid(course);
    QAbstractItemModelTester tester(grid->SortedStudents(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    const Student bea = AddStudent(u"Bea"_s, u"Bauer"_s);
    Enrol(course, bea);
    for (int i = 0; i < 2; ++i) {
        messenger.Send(StudentChangedMessage{bea, course, StudentChangedMessage::Added});
    }
    ASSERT_TRUE(Until([&] { return grid->Rows().size() == 4; }));
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(Names(*grid), (QStringList{u"Anna Adler"_s, u"Bea Bauer"_s, u"Bert Berg"_s, u"Carl Cramer"_s}));
    // Another course's message and a stranger's departure change nothing.
    const Course other = AddCourse(u"Choir"_s);
    messenger.Send(StudentChangedMessage{students.at(0), other, StudentChangedMessage::Removed});
    messenger.Send(
        StudentChangedMessage{AddStudent(u"Zed"_s, u"Zorn"_s), course, StudentChangedMessage::Removed});
    EXPECT_EQ(grid->Rows().size(), 4);
    QSignalSpy hasStudents(grid.get(), &StudentsPerformanceViewModel::hasStudentsChanged);
    for (const Student& student : QList<Student>{bea, students.at(0), students.at(1), students.at(2)}) {
        messenger.Send(StudentChangedMessage{student, course, StudentChangedMessage::Removed});
    }
    EXPECT_TRUE(grid->Rows().isEmpty());
    EXPECT_FALSE(grid->HasStudents());
    EXPECT_GE(hasStudents.count(), 1);
}

// The count a view sizes itself by is told in the step that changes the rows: a load, a student who
// joins and one who leaves each tell it, with the rows already there.
TEST_F(StudentsPerformanceTest, TheRowCountIsToldWithEachChangeOfTheRows)
{
    auto grid = std::make_unique<StudentsPerformanceViewModel>(StudentsPerformanceServices{Grading(), {}});
    grid->SetCourse(course);
    QList<int> told;
    QObject::connect(grid.get(), &StudentsPerformanceViewModel::rowCountChanged, grid.get(),
                     [&] { told << grid->RowCount(); });
    Await(grid->LoadStudents(true));
    EXPECT_EQ(told, QList<int>{3});
    const Student bea = AddStudent(u"Bea"_s, u"Bauer"_s);
    Enrol(course, bea);
    messenger.Send(StudentChangedMessage{bea, course, StudentChangedMessage::Added});
    ASSERT_TRUE(Until([&] { return grid->Rows().size() == 4; }));
    messenger.Send(StudentChangedMessage{students.at(0), course, StudentChangedMessage::Removed});
    EXPECT_EQ(told, (QList<int>{3, 4, 3}));
    EXPECT_EQ(grid->RowCount(), grid->Rows().size());
}

// An import's students join the grid together, each at its place of the order.
TEST_F(StudentsPerformanceTest, AnImportsStudentsJoinInOneMessage)
{
    const auto grid = Grid(course);
    QAbstractItemModelTester tester(grid->SortedStudents(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    const Student bea = AddStudent(u"Bea"_s, u"Bauer"_s);
    const Student zoe = AddStudent(u"Zoe"_s, u"Zander"_s);
    Enrol(course, bea);
    Enrol(course, zoe);
    messenger.Send(StudentsAddedMessage{{zoe, bea}, AddCourse(u"Choir"_s)});
    messenger.Send(StudentsAddedMessage{{zoe, bea}, course});
    ASSERT_TRUE(Until([&] { return grid->Rows().size() == 5; }));
    EXPECT_EQ(Names(*grid), (QStringList{u"Anna Adler"_s, u"Bea Bauer"_s, u"Bert Berg"_s, u"Carl Cramer"_s,
                                         u"Zoe Zander"_s}));
}

// The students tab's rows follow a change in place, also when the whole grid is read again (back
// from a student's page, or after a student left through a card's menu): a student who joined is
// one row inserted, one who left one row removed, a new name one row changed (and moved when the
// order wants it), and the table is never reset while its columns stay.
TEST_F(StudentsPerformanceTest, TheRowsFollowEachChangeOfTheStudentsInPlace)
{
    enum class Then
    {
        ReadAgain,
        Message,
    };
    using Change = std::function<std::optional<StudentChangedMessage>(const Course&, const QList<Student>&)>;
    const struct
    {
        const char* name;
        Change change;
        Then then;
        int inserted;
        int removed;
        int moved;
        QStringList names;
    } cases[] = {
        {"read again unchanged",
         [](const Course&, const QList<Student>&) { return std::nullopt; },
         Then::ReadAgain,
         0,
         0,
         0,
         {u"Anna Adler"_s, u"Bert Berg"_s, u"Carl Cramer"_s}},
        {"a student joined",
         [this](const Course& of, const QList<Student>&) {
             Enrol(of, AddStudent(u"Bea"_s, u"Bauer"_s));
             return std::nullopt;
         },
         Then::ReadAgain,
         1,
         0,
         0,
         {u"Anna Adler"_s, u"Bea Bauer"_s, u"Bert Berg"_s, u"Carl Cramer"_s}},
        {"a student left",
         [this](const Course& of, const QList<Student>& members) {
             Await(commands->LeaveCourse(of.id, members.at(0).id));
             return std::nullopt;
         },
         Then::ReadAgain,
         0,
         1,
         0,
         {u"Anna Adler"_s, u"Carl Cramer"_s}},
        {"a student renamed and read again",
         [this](const Course&, const QList<Student>& members) {
             Await(commands->RenameStudent(members.at(1).id, u"Anna"_s, u"Zander"_s, std::nullopt));
             return std::nullopt;
         },
         Then::ReadAgain,
         0,
         0,
         1,
         {u"Bert Berg"_s, u"Carl Cramer"_s, u"Anna Zander"_s}},
        {"a student renamed and told",
         [this](const Course& of, const QList<Student>& members) -> std::optional<StudentChangedMessage> {
             const std::optional<Student> renamed =
                 Await(commands->RenameStudent(members.at(0).id, u"Bert"_s, u"Brandt"_s, std::nullopt));
             return StudentChangedMessage{*renamed, of, StudentChangedMessage::Changed};
         },
         Then::Message,
         0,
         0,
         0,
         {u"Anna Adler"_s, u"Bert Brandt"_s, u"Carl Cramer"_s}},
    };
    for (const auto& c : cases) {
        const Course of = AddCourse(QString::fromLatin1(c.name));
        QList<Student> members;
        for (const auto& [first, last] : {std::pair{u"Bert"_s, u"Berg"_s}, std::pair{u"Anna"_s, u"Adler"_s},
                                          std::pair{u"Carl"_s, u"Cramer"_s}}) {
            members << AddStudent(first, last);
            Enrol(of, members.last());
        }
        const auto grid = Grid(of);
        QAbstractItemModel* rows = grid->SortedStudents();
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(rows, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        const std::optional<StudentChangedMessage> message = c.change(of, members);
        if (c.then == Then::ReadAgain) {
            Await(grid->LoadStudents(true));
        } else {
            ASSERT_TRUE(message.has_value()) << c.name;
            messenger.Send(*message);
            ASSERT_TRUE(Until([&] { return !changed.isEmpty(); })) << c.name;
        }

        EXPECT_EQ(Names(*grid), c.names) << c.name;
        EXPECT_EQ(inserted.count(), c.inserted) << c.name;
        EXPECT_EQ(removed.count(), c.removed) << c.name;
        EXPECT_EQ(moved.count(), c.moved) << c.name;
        EXPECT_EQ(resets.count(), 0) << c.name;
        if (c.then == Then::Message) {
            // One row: the renamed student's.
            ASSERT_EQ(changed.count(), 1) << c.name;
            EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1) << c.name;
            EXPECT_EQ(changed.first().at(1).toModelIndex().row(), 1) << c.name;
        }
    }
}

// Five students graded for one item: next steps forward, saving a grade too, and the batch ends
// after the last and before the first.
class BatchGradingTest : public StudentsPerformanceTest
{
protected:
    void SetUp() override
    {
        StudentsPerformanceTest::SetUp();
        for (const auto& [first, last] :
             {std::pair{u"Dora"_s, u"Dahl"_s}, std::pair{u"Emil"_s, u"Ernst"_s}}) {
            const Student student = AddStudent(first, last);
            students << student;
            memberships << Enrol(course, student);
        }
        grid = Grid(course);
    }

    void TearDown() override
    {
        // The grid goes first: it would start another read of a graded row after the pool drained.
        grid.reset();
        StudentsPerformanceTest::TearDown();
    }

    // The chooser open now, once the batch has shown it.
    StudentInCourseAppointmentGradeViewModel* Open()
    {
        if (!Until([&] { return dialogs.openDialogs > 0; })) {
            return nullptr;
        }
        return qobject_cast<StudentInCourseAppointmentGradeViewModel*>(
            dialogs.shown.back().dataContext.data());
    }

    // Steps with the command and closes the dialog as the window would.
    void Step(Command* command)
    {
        command->execute();
        dialogs.Finish(2);
    }

    std::unique_ptr<StudentsPerformanceViewModel> grid;
};

TEST_F(BatchGradingTest, NextAndSavedGradesWalkForwardAndTheBatchEndsAfterTheFifth)
{
    std::optional<bool> ended;
    auto run = [&]() -> QCoro::Task<void> {
        co_await grid->PerformBatchGrading(course, quiz);
        ended = true;
    };
    auto task = run();
    QStringList graded;
    for (int i = 0; i < 5; ++i) {
        StudentInCourseAppointmentGradeViewModel* open = Open();
        ASSERT_NE(open, nullptr) << i;
        EXPECT_TRUE(open->AllowNavigation());
        graded << open->StudentDisplayName();
        if (i == 1) {
            // Saving a grade goes on with the next student.
            open->ChooseGrade()->PossibleGrades().at(2)->ChooseGradeCommand()->execute();
            dialogs.Finish(1);
        } else {
            Step(open->GradeNextStudentCommand());
        }
    }
    ASSERT_TRUE(Until([&] { return ended.has_value(); }));
    EXPECT_EQ(dialogs.openDialogs, 0);
    EXPECT_EQ(graded.size(), 5);
    EXPECT_EQ(graded.first(), Names(*grid).first());
    // Bert Berg comes second, after Anna Adler.
    EXPECT_EQ(data->GetGradingRecord(quiz, memberships.at(0))->grade, 3);
}

TEST_F(BatchGradingTest, PreviousAtTheFirstStudentEndsTheBatch)
{
    std::optional<bool> ended;
    auto run = [&]() -> QCoro::Task<void> {
        co_await grid->PerformBatchGrading(course, quiz);
        ended = true;
    };
    auto task = run();
    StudentInCourseAppointmentGradeViewModel* first = Open();
    ASSERT_NE(first, nullptr);
    Step(first->GradeNextStudentCommand());
    StudentInCourseAppointmentGradeViewModel* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(grid->GetPreviousGradeInBatch(second), first);
    Step(second->GradePreviousStudentCommand());
    StudentInCourseAppointmentGradeViewModel* again = Open();
    ASSERT_EQ(again, first);
    Step(again->GradePreviousStudentCommand());
    ASSERT_TRUE(Until([&] { return ended.has_value(); }));
    EXPECT_EQ(grid->GetNextGradeInBatch(grid->BatchGrades().last()), nullptr);
}

TEST_F(StudentsPerformanceTest, ABatchWithoutStudentsEndsQuietly)
{
    const Course empty = AddGradedCourse(u"Choir"_s);
    const GradingCriteria item = AddItem(empty, u"Tests"_s, u"Song"_s);
    const auto grid = Grid(empty);
    Await(grid->PerformBatchGrading(empty, item));
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
} // namespace vellora::test
