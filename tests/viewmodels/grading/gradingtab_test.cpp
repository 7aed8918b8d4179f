// The grading tab of the lesson page: its graded items, rows and statistics, choosing students to
// grade, grading the class one after another, and what it does when items or grades go.
#include "gradingfixture.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/lessonmessages.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/seatgridmodel.h"
#include "viewmodels/grading/choosegradeviewmodels.h"
#include "viewmodels/grading/courseappointmentgradeviewmodel.h"
#include "viewmodels/grading/courseappointmentgradingviewmodel.h"
#include "viewmodels/schedule/schedulemessages.h"
#include "viewmodels/students/studentmessages.h"

#include "models/gradingsystemextensions.h"
#include "models/seat.h"
#include "waitfor.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QThread>
#include <QThreadPool>

namespace vellora::test {
namespace {

using namespace Qt::StringLiterals;
using Row = StudentInCourseAppointmentGradeViewModel;

// Handling one event can post further ones, so a single pass may not be enough. It does not wait
// for workers that are still busy; for those use WaitUntil.
void Settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
}

// Workers answer through the event loop: waits up to ten seconds for the state.
template <typename Predicate>
bool WaitUntil(Predicate done)
{
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The short sleep keeps the loop from taking a whole core while the workers run.
        QThread::msleep(1);
    }
    // Asks once more after the loop, so a state reached in the very last pass still counts.
    return done();
}

// "Math 2b" with Anna Berg, Ben Cole and Cleo Dunn (in this order) and two lessons.
class GradingTab : public GradingStoreTest
{
protected:
    // The base sets up the store and has to run first. Each Attend call yields a lesson of its
    // own, which gives the tests one lesson to load and another whose items must not show up.
    void SetUp() override
    {
        GradingStoreTest::SetUp();
        course = AddGradedCourse(u"Math 2b"_s);
        anna = AddStudent(u"Anna"_s, u"Berg"_s);
        ben = AddStudent(u"Ben"_s, u"Cole"_s);
        cleo = AddStudent(u"Cleo"_s, u"Dunn"_s);
        annaIn = Enrol(course, anna);
        Enrol(course, ben);
        Enrol(course, cleo);
        monday = *data->GetAppointment(Attend(course, annaIn, AttendanceStatusEnum::Present).appointmentFK);
        tuesday = *data->GetAppointment(Attend(course, annaIn, AttendanceStatusEnum::Present).appointmentFK);
    }

    // The course and the lesson have to be set before LoadAsync, which reads by them. Items given
    // beforehand are therefore part of the first load; later ones need a message or a change of
    // lesson.
    std::unique_ptr<CourseAppointmentGradingViewModel> Tab(const Appointment& lesson)
    {
        auto tab = std::make_unique<CourseAppointmentGradingViewModel>(GradingFacetServices{Grading()});
        tab->Course = course;
        tab->SetAppointment(lesson);
        WaitFor(tab->LoadAsync());
        return tab;
    }

    // A graded item of the Tests category at the lesson for the students.
    GradingCriteria Give(const QString& title, const Appointment& lesson, const QList<Student>& students)
    {
        QList<int> ids;
        for (const Student& student : students) {
            ids << student.id;
        }
        return Await(commands->AddNewGrade(Node(course, u"Tests"_s).id, lesson.id, ids, course.id, title,
                                           false, -1, 0, 1))
            ->GradingCriteria;
    }

    void TearDown() override
    {
        // Work on the workers reads the store: it ends before the store does.
        QThreadPool::globalInstance()->waitForDone();
        // Waiting for the pool ends the workers, but answers they queued for this thread are still
        // pending. They are delivered here, while the store exists.
        Settle();
        GradingStoreTest::TearDown();
    }

    // The index is a position in the grading system, not the grade: with 1 to 6 listed worst
    // first, 5 stands for a "1" and 3 for a "3". The statistics may lag behind the call, so tests
    // wait for their text separately.
    void Grade(CourseAppointmentGradingViewModel& tab, int row, int index)
    {
        Await(tab.Grades().at(row)->SetGrade(index));
        Settle();
    }

    // One text per row, first name and grade, so a comparison covers the order of the rows as
    // well. A row without a grade shows "-".
    static QStringList Shown(const CourseAppointmentGradingViewModel& tab)
    {
        QStringList texts;
        for (const Row* row : tab.Grades()) {
            texts << row->GetStudent().firstName.value_or(QString()) + u' ' + row->DisplayGrade();
        }
        return texts;
    }

    Course course;
    Student anna;
    Student ben;
    Student cleo;
    CourseMembership annaIn;
    Appointment monday;
    Appointment tuesday;
};

TEST_F(GradingTab, ALessonWithoutGradesHasRowsAndNothingSelected)
{
    const auto tab = Tab(monday);
    EXPECT_TRUE(tab->AllGradingCriterias().isEmpty());
    EXPECT_FALSE(tab->HasGrades());
    EXPECT_EQ(tab->SelectedGradingCriteria(), nullptr);
    EXPECT_EQ(Shown(*tab), (QStringList{u"Anna -"_s, u"Ben -"_s, u"Cleo -"_s}));
    EXPECT_TRUE(tab->IsLoadedHasItems());
    // With no item at all the statistics are empty, unlike an item without grades, which shows "Ø
    // -". The display text keeps its caption in either case.
    EXPECT_EQ(tab->StatisticsText(), QString());
    EXPECT_EQ(tab->DisplayGradeStatistics(), u"Grade statistics: "_s);
    // Setting none changes nothing.
    tab->SetSelectedGradingCriteria(nullptr);
    EXPECT_EQ(tab->SelectedGradingCriteria(), nullptr);

    // Whether the tab has items is a matter of rows, not of grades: the class above has rows but
    // no grades, while a course without students counts as empty.
    const Course empty = AddGradedCourse(u"Art 5a"_s);
    auto none = std::make_unique<CourseAppointmentGradingViewModel>(GradingFacetServices{Grading()});
    none->Course = empty;
    WaitFor(none->LoadAsync());
    EXPECT_TRUE(none->IsLoadedHasNoItems());
}

// Vocabulary stands at index 0 and Essay at 1, so a load keeps the order in which the items were
// given and selects the last. Elsewhere belongs to the other lesson and is left out.
TEST_F(GradingTab, TheLastItemIsSelectedAndAnotherChoiceReadsItsGrades)
{
    Give(u"Vocabulary"_s, monday, {anna, ben});
    Give(u"Essay"_s, monday, {cleo});
    Give(u"Elsewhere"_s, tuesday, {anna});
    auto tab = Tab(monday);
    ASSERT_EQ(tab->AllGradingCriterias().size(), 2);
    EXPECT_TRUE(tab->HasMultipleGrades());
    ASSERT_NE(tab->SelectedGradingCriteria(), nullptr);
    EXPECT_EQ(tab->SelectedGradingCriteria()->DisplayTitle(), u"Essay"_s);
    EXPECT_EQ(tab->SelectedGradingCriteriaIndex(), 1);
    EXPECT_EQ(tab->StatisticsText(), u"Ø -"_s);
    // A row counts as examined when the selected item has a record for the student, even without a
    // grade. Essay was given to Cleo alone, hence only the third row.
    const QList<bool> examined{tab->Grades().at(0)->HasBeenExamined(), tab->Grades().at(1)->HasBeenExamined(),
                               tab->Grades().at(2)->HasBeenExamined()};
    EXPECT_EQ(examined, (QList<bool>{false, false, true}));
    Grade(*tab, 2, 3);
    ASSERT_TRUE(WaitUntil([&] { return tab->StatisticsText() == u"Ø 3.00  1x3"_s; }))
        << tab->StatisticsText().toStdString();

    tab->SetSelectedGradingCriteriaIndex(0);
    // Being loaded is not enough, as that may still hold from the first load. Anna has a record
    // for Vocabulary but none for Essay, so her row shows that the new records have arrived.
    ASSERT_TRUE(WaitUntil([&] { return tab->IsLoaded() && tab->Grades().at(0)->HasBeenExamined(); }));
    Settle();
    EXPECT_EQ(tab->SelectedGradingCriteria()->DisplayTitle(), u"Vocabulary"_s);
    EXPECT_FALSE(tab->Grades().at(2)->HasBeenExamined());
    // The 3 given for Essay must not carry over into the statistics of Vocabulary.
    EXPECT_EQ(tab->StatisticsText(), u"Ø -"_s);
    // The menu names the item and acts on it.
    const QList<MenuItemViewModel*> menu = tab->EditGradeMenuItems();
    QStringList headers;
    for (const MenuItemViewModel* entry : menu) {
        headers << (entry->IsSeparator() ? u"-"_s : entry->Header());
    }
    EXPECT_EQ(headers, (QStringList{u"Vocabulary"_s, u"-"_s, u"Grade more students"_s, u"Edit"_s,
                                    u"Change weight"_s, u"Delete"_s}));
    // The first entry only names the item, so it cannot be chosen.
    EXPECT_FALSE(menu.first()->IsEnabled());
}

// Calls the computation directly with made-up rows, so neither store nor tab is needed. The
// average for the grades 3, 1 and 1 is 5 / 3 = 1.67, and the 1 is listed first although the 3
// comes first in the rows. Rows without a grade count in neither part.
TEST(GradeStatistics, CountEachGradeBestFirstAndAverageInTheCulture)
{
    GradingCriteria plain;
    plain.gradingsystemFK = u"de_eins_bis_sechs"_s;
    GradingCriteria keyed = plain;
    keyed.gradingKeyFk = 7;
    // With this key 28 and 27 points reach the minimum of 26 and give a 1, while 20 lies between
    // 18 and 22 and gives a 3. The average is again 1.67, and the two best rows are counted
    // together under the label "28 P".
    GradingKey key;
    key.id = 7;
    key.gradingSystemFK = u"de_eins_bis_sechs"_s;
    key.limits = u"26;22;18;14;8;0"_s;
    key.maxPoints = 30;
    // Germany1To6 lists its grades worst first: "1" is index 5, "3" index 3.
    const struct
    {
        const char* name;
        QLocale locale;
        bool withKey;
        QList<CourseAppointmentGradingViewModel::GradeOfRow> rows;
        QString text;
    } cases[] = {
        {"German",
         QLocale(QLocale::German, QLocale::Germany),
         false,
         {{3, {}, u"3"_s}, {5, {}, u"1"_s}, {5, {}, u"1"_s}},
         u"Ø 1,67  2x1  1x3"_s},
        {"English",
         QLocale(QLocale::English, QLocale::UnitedStates),
         false,
         {{5, {}, u"1"_s}, {5, {}, u"1"_s}, {3, {}, u"3"_s}},
         u"Ø 1.67  2x1  1x3"_s},
        {"nothing graded", QLocale(QLocale::English), false, {{std::nullopt, {}, u"-"_s}}, u"Ø -"_s},
        {"points by the grade they give",
         QLocale(QLocale::English),
         true,
         {{{}, 28.f, u"28 P"_s}, {{}, 20.f, u"20 P"_s}, {{}, 27.f, u"27 P"_s}, {{}, std::nullopt, u"-"_s}},
         u"Ø 1.67  2x28 P  1x20 P"_s},
    };
    // Keeps the default locale of the moment. The default applies to the whole process, and other
    // tests expect a decimal point, so it is put back after the loop.
    const QLocale before;
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(CourseAppointmentGradingViewModel::ComputeGradeStatistics(
                      c.withKey ? keyed : plain, c.withKey ? std::optional(key) : std::nullopt, c.rows),
                  c.text)
            << c.name;
    }
    QLocale::setDefault(before);
}

// One step is 0.1 and the result is held between 0.5 and 3.0: 2.95 would go to 3.05 and stops at
// 3.0, 0.55 would go to 0.45 and stops at 0.5. At a bound only the button leading back inside
// stays usable.
TEST_F(GradingTab, ZoomStopsAtItsBoundsAndDisablesTheButton)
{
    const auto tab = Tab(monday);
    const struct
    {
        float start;
        bool increase;
        double result;
        bool canIncrease;
        bool canDecrease;
    } cases[] = {
        {2.95f, true, 3.0, false, true}, {0.55f, false, 0.5, true, false}, {1.0f, true, 1.1, true, true}};
    for (const auto& c : cases) {
        settings.SetSeatingPlanGradesZoomFactor(c.start);
        (c.increase ? tab->IncreaseSeatingPlanZoomFactorCommand()
                    : tab->DecreaseSeatingPlanZoomFactorCommand())
            ->execute();
        // The factors are floats, and a step of 0.1 has no exact binary form, so the comparison
        // allows a small difference.
        EXPECT_NEAR(tab->SeatingPlanScaleFactor(), c.result, 1e-6) << c.start;
        EXPECT_EQ(tab->IncreaseSeatingPlanZoomFactorCommand()->canExecute(), c.canIncrease) << c.start;
        EXPECT_EQ(tab->DecreaseSeatingPlanZoomFactorCommand()->canExecute(), c.canDecrease) << c.start;
        EXPECT_NEAR(tab->SeatGrid()->Zoom(), c.result, 1e-6);
    }
    // The list-or-plan switch is the attendance tab's too.
    int toggles = 0;
    QObject receiver;
    messenger.Register<ToggleShowSeatingPlanMessage>(&receiver,
                                                     [&](const ToggleShowSeatingPlanMessage&) { ++toggles; });
    // The second call sets the value that is already there and must not send another message, so
    // the count stays at 1.
    tab->SetShowSeatingPlan(true);
    tab->SetShowSeatingPlan(true);
    EXPECT_TRUE(settings.ShowSeatingPlan());
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(tab->SeatingPlanOptionText(), u"Show list"_s);
    // No plan stored: the hint shows.
    EXPECT_TRUE(tab->ShowNoSeatingPlanHint());
}

// The plan of the grades tab: each student's row on his seat, the columns and rows without a seat
// narrow, and a seat of someone who is not in the course left out with a warning.
TEST_F(GradingTab, PlacesTheRowsOnTheirSeatsAndSkipsSeatsItCannotPlace)
{
    Give(u"Vocabulary"_s, monday, {anna, cleo});
    const auto seatOf = [](const CourseMembership& membership, int column, int row) {
        Seat seat;
        seat.courseMembershipFK = membership.id;
        seat.column = column;
        seat.row = row;
        return seat;
    };
    const CourseMembership cleoIn = *data->GetCourseMembership(course.id, cleo.id);
    // Dora is enrolled in another course, so her membership exists but has no row in this tab.
    const CourseMembership elsewhere = Enrol(AddCourse(u"Other"_s), AddStudent(u"Dora"_s, u"Eck"_s));
    data->UpdateSeatingPlan(course.id, {seatOf(annaIn, 2, 0), seatOf(cleoIn, 5, 3), seatOf(elsewhere, 7, 7)});
    settings.SetShowSeatingPlan(true);
    FakeLogger logger;
    // Built by hand because the helper passes no logger. The logger is declared before the tab and
    // so outlives it.
    auto tab = std::make_unique<CourseAppointmentGradingViewModel>(GradingFacetServices{Grading(), &logger});
    tab->Course = course;
    tab->SetAppointment(monday);
    WaitFor(tab->LoadAsync());

    const SeatGridModel& grid = *tab->SeatGrid();
    // Watches the model from here on and reports breaches of the item model rules.
    QAbstractItemModelTester tester(tab->SeatGrid());
    // The model's rows are tiles, not rows of the room: Anna and Cleo make two. Ben has a row in
    // the list but no seat, and the foreign seat adds no tile.
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_FALSE(tab->ShowNoSeatingPlanHint());
    QList<int> seated;
    for (const SeatGridModel::Tile& tile : grid.Tiles()) {
        auto* row = qobject_cast<Row*>(tile.Item.data());
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(tab->Grades().contains(row));
        seated << row->GetStudent().id;
    }
    EXPECT_EQ(seated, (QList<int>{anna.id, cleo.id}));
    const double w = CourseAppointmentGradingViewModel::TileWidth;
    const double h = CourseAppointmentGradingViewModel::TileHeight;
    // Seats at columns 2 and 5 and at rows 0 and 3 give those lines the full tile size; the others
    // shrink to 20. Column 7 and row 7 stay narrow too, since the skipped seat does not count.
    EXPECT_EQ(grid.ColumnWidths(), (QList<double>{20, 20, w, 20, 20, w, 20, 20, 20, 20}));
    EXPECT_EQ(grid.RowHeights(), (QList<double>{h, 20, 20, h, 20, 20, 20, 20, 20, 20}));
    EXPECT_TRUE(logger.lines.contains(
        u"3 Grades for %1 in 3 attendances not found. Skipping seat at column 7, row 7."_s.arg(elsewhere.id)))
        << logger.lines.join(u'\n').toStdString();
}

// Ben has no record for the item, so the walk goes from Anna straight to Cleo. Moving past either
// end finishes it, and so does closing a chooser without choosing a direction or a grade.
TEST_F(GradingTab, BatchGradingVisitsOnlyTheRowsWithARecord)
{
    Give(u"Vocabulary"_s, monday, {anna, cleo});
    auto tab = Tab(monday);
    Row* first = tab->Grades().at(0);
    Row* third = tab->Grades().at(2);
    const struct
    {
        const char* name;
        // What happens in each chooser, in order: "next", "previous", "close", "grade".
        QStringList steps;
        QList<Row*> visited;
    } cases[] = {
        {"next through", {u"next"_s, u"next"_s}, {first, third}},
        {"previous on the first ends", {u"previous"_s}, {first}},
        {"back and forth", {u"next"_s, u"previous"_s, u"close"_s}, {first, third, first}},
        {"a grade goes on", {u"grade"_s, u"close"_s}, {first, third}},
    };
    for (const auto& c : cases) {
        // The list of shown dialogs grows over all cases, so each case counts from where it
        // started.
        const std::size_t before = dialogs.shown.size();
        auto task = tab->BatchGradingCommand()->ExecuteAsync(QVariant());
        QList<Row*> visited;
        for (const QString& step : c.steps) {
            // The chooser of the next row is open.
            ASSERT_TRUE(WaitUntil([&] {
                // Both conditions are needed: the count shows that the next chooser has come up,
                // and the open dialog shows that it still awaits an answer.
                return dialogs.shown.size() == before + visited.size() + 1 && dialogs.openDialogs > 0;
            })) << c.name;
            Row* row = qobject_cast<Row*>(dialogs.shown.back().dataContext.data());
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(row->AllowNavigation());
            visited << row;
            // The commands set where the walk goes next, and finishing the dialog afterwards lets
            // it continue. For "close" no command runs, so the walk ends there.
            if (step == u"next"_s) {
                row->GradeNextStudentCommand()->execute();
            } else if (step == u"previous"_s) {
                row->GradePreviousStudentCommand()->execute();
            } else if (step == u"grade"_s) {
                // The best grade, stored before the chooser closes.
                row->ChooseGrade()->PossibleGrades().at(0)->ChooseGradeCommand()->execute();
                // Storing the grade takes its way through the event loop. The dialog is finished
                // only after the row reports the grade as saved, so that the walk goes on to the
                // next row.
                ASSERT_TRUE(WaitUntil([&] { return row->ChooseGradeResult() == Row::GradeSaved; }));
            }
            // The fake closes no dialog by itself.
            dialogs.Finish(2);
        }
        ASSERT_TRUE(WaitFor(std::move(task))) << c.name;
        EXPECT_EQ(dialogs.openDialogs, 0) << c.name;
        EXPECT_EQ(visited, c.visited) << c.name;
        EXPECT_EQ(dialogs.shown.size() - before, static_cast<std::size_t>(c.visited.size())) << c.name;
    }
    // The chooser offers the best grade first, at position 0, but what is stored is the position
    // in the grading system, where the best of 1 to 6 is 5.
    EXPECT_EQ(data->GetGradingRecord(tab->SelectedGradingCriteria()->GradingCriteria(), annaIn)->grade, 5);
}

// While the chooser is open the tab holds a list of ticked rows; outside of it there is none at
// all, which differs from an empty list. Anna has a record already, so no way of ticking may
// include her.
TEST_F(GradingTab, GradeMoreStudentsTicksOnlyThoseNeverGradedAndGivesThemARecord)
{
    const GradingCriteria item = Give(u"Vocabulary"_s, monday, {anna});
    auto tab = Tab(monday);
    std::vector<int> kinds;
    QObject receiver;
    messenger.Register<StudentGradeChangedMessage>(
        &receiver, [&](const StudentGradeChangedMessage& m) { kinds.push_back(m.Kind); });
    // The command runs as far as its dialog before it returns, so the dialog can be checked at
    // once. The task itself ends only after the dialog is finished.
    auto task = tab->GradeNowCommand()->ExecuteAsync(QVariant());
    ASSERT_EQ(dialogs.shown.back().templateName, u"SelectStudentsNotYetGradedTemplate"_s);
    EXPECT_EQ(dialogs.shown.back().title, u"Choose students to grade"_s);
    EXPECT_EQ(dialogs.shown.back().primaryText, u"Choose"_s);
    ASSERT_TRUE(tab->SelectedGrades().has_value());
    // An empty selection cannot be confirmed; ticking Ben below enables the command.
    EXPECT_FALSE(tab->ConfirmSelectStudentsForGradingCommand()->canExecute());
    EXPECT_TRUE(tab->Grades().at(0)->HasBeenExaminedAtAll());
    EXPECT_FALSE(tab->Grades().at(0)->GradeDateShortExaminationDateString().isEmpty());

    tab->SelectAll();
    EXPECT_EQ(*tab->SelectedGrades(), (QList<Row*>{tab->Grades().at(1), tab->Grades().at(2)}));
    EXPECT_FALSE(tab->Grades().at(0)->IsSelected());
    EXPECT_FALSE(tab->IsAllGraded());
    // Twice is the same; a box of a student graded before cannot be ticked.
    tab->SelectAll();
    // Ticking Anna is ignored without an error: the selection keeps Ben and Cleo, and her box
    // stays clear.
    tab->setRowSelected(tab->Grades().at(0), true);
    EXPECT_EQ(tab->SelectedGrades()->size(), 2);
    EXPECT_FALSE(tab->Grades().at(0)->IsSelected());
    tab->DeselectAll();
    EXPECT_TRUE(tab->SelectedGrades()->isEmpty());
    EXPECT_FALSE(tab->Grades().at(1)->IsSelected());
    tab->setRowSelected(tab->Grades().at(1), true);
    // Ticking a row twice must not list it twice, or the student would be handed over two times.
    tab->setRowSelected(tab->Grades().at(1), true);
    EXPECT_EQ(tab->SelectedGrades()->size(), 1);
    EXPECT_TRUE(tab->ConfirmSelectStudentsForGradingCommand()->canExecute());

    // Confirming adds the record, and finishing the dialog lets the outer command complete, so the
    // steps have to come in this order.
    ASSERT_TRUE(WaitFor(tab->ConfirmSelectStudentsForGradingCommand()->ExecuteAsync(QVariant())));
    dialogs.Finish(1);
    ASSERT_TRUE(WaitFor(std::move(task)));
    ASSERT_TRUE(WaitUntil([&] { return tab->IsLoaded() && tab->Grades().at(1)->HasBeenExamined(); }));
    EXPECT_EQ(kinds, std::vector<int>{StudentGradeChangedMessage::StudentsAdded});
    // After the dialog the selection is gone and the ticks are cleared, so the next opening starts
    // afresh.
    EXPECT_FALSE(tab->SelectedGrades().has_value());
    EXPECT_FALSE(tab->Grades().at(1)->IsSelected());
    EXPECT_FALSE(tab->Grades().at(2)->HasBeenExamined());
    const std::optional<GradingRecord> record =
        data->GetGradingRecord(item, *data->GetCourseMembership(course.id, ben.id));
    ASSERT_TRUE(record.has_value());
    // The new record has to be tied to an attendance, not just to the item and the student.
    EXPECT_TRUE(record->attendanceFK.has_value());
}

TEST_F(GradingTab, ARemovedGradeLeavesTheRowAndTheStatistics)
{
    Give(u"Vocabulary"_s, monday, {anna, ben});
    auto tab = Tab(monday);
    // Index 5 is a "1" and index 3 a "3", so the average is (1 + 3) / 2 = 2.00. Without the 3 it
    // drops to 1.00.
    Grade(*tab, 0, 5);
    Grade(*tab, 1, 3);
    ASSERT_TRUE(WaitUntil([&] { return tab->StatisticsText() == u"Ø 2.00  1x1  1x3"_s; }));
    std::vector<int> kinds;
    QObject receiver;
    messenger.Register<StudentGradeChangedMessage>(
        &receiver, [&](const StudentGradeChangedMessage& m) { kinds.push_back(m.Kind); });
    dialogs.confirmationAnswer = 1;
    ASSERT_TRUE(Run(tab->Grades().at(1)->RemoveGradeCommand()));
    EXPECT_EQ(kinds, std::vector<int>{StudentGradeChangedMessage::GradeDeleted});
    EXPECT_EQ(tab->Grades().at(1)->DisplayGrade(), u"-"_s);
    // Removing the grade takes the whole record along, so the student no longer counts as examined
    // for the item.
    EXPECT_FALSE(tab->Grades().at(1)->HasBeenExamined());
    ASSERT_TRUE(WaitUntil([&] { return tab->StatisticsText() == u"Ø 1.00  1x1"_s; }))
        << tab->StatisticsText().toStdString();
}

TEST_F(GradingTab, WithNoItemLeftNothingStaysSelectedAndNoRowKeepsAGrade)
{
    const GradingCriteria item = Give(u"Vocabulary"_s, monday, {anna});
    auto tab = Tab(monday);
    Grade(*tab, 0, 5);
    ASSERT_TRUE(tab->Grades().at(0)->HasBeenExamined());

    // Another lesson without items.
    tab->UpdateSelectedItem(QVariant::fromValue(tuesday));
    // Loaded alone may still hold for the old lesson, so the wait also asks for the missing
    // grades.
    ASSERT_TRUE(WaitUntil([&] { return tab->IsLoaded() && !tab->HasGrades(); }));
    Settle();
    EXPECT_EQ(tab->SelectedGradingCriteria(), nullptr);
    EXPECT_FALSE(tab->HasGrades());
    EXPECT_FALSE(tab->Grades().at(0)->HasBeenExamined());
    EXPECT_EQ(tab->StatisticsText(), QString());

    // Back, then the item deleted.
    tab->UpdateSelectedItem(QVariant::fromValue(monday));
    // The way back has to restore Anna's record; otherwise the deletion below would start from an
    // empty tab and show nothing.
    ASSERT_TRUE(WaitUntil([&] { return tab->IsLoaded() && tab->HasGrades(); }));
    Settle();
    EXPECT_TRUE(tab->Grades().at(0)->HasBeenExamined());
    dialogs.confirmationAnswer = 1;
    // Deleting the only item must leave the same empty state as a lesson without items, and the
    // item must be gone from the store as well.
    ASSERT_TRUE(Run(tab->SelectedGradingCriteria()->ShowDeleteFlyoutCommand()));
    ASSERT_TRUE(WaitUntil([&] { return tab->IsLoaded() && !tab->HasGrades(); }));
    Settle();
    EXPECT_EQ(tab->SelectedGradingCriteria(), nullptr);
    EXPECT_FALSE(tab->Grades().at(0)->HasBeenExamined());
    EXPECT_FALSE(data->GetGradingCriteria(item.id).has_value());
    // Nothing to walk through.
    ASSERT_TRUE(Run(tab->BatchGradingCommand()));
    EXPECT_EQ(dialogs.openDialogs, 0);
}

// Unlike at the first load, an item that joins later is sorted in by title. Case does not matter:
// "essay" goes before "Vocabulary", although a lower-case e comes after a capital V by character
// code.
TEST_F(GradingTab, ANewItemOfTheLessonJoinsByTitleAndIsSelected)
{
    Give(u"Vocabulary"_s, monday, {anna});
    auto tab = Tab(monday);
    int resets = 0;
    QObject receiver;
    messenger.Register<ResetAppointmentMessage>(&receiver, [&](const ResetAppointmentMessage& message) {
        // The tab answers a new item by asking for a reset of the lesson, marked as a change of
        // grades. The count must be 1, so the message about the other lesson may not cause a
        // reset.
        EXPECT_TRUE(message.GradesChanged);
        ++resets;
    });
    const GradingCriteria added = Give(u"essay"_s, monday, {ben});
    // Another lesson's item is not this tab's.
    messenger.Send(GradeChangedMessage{course, Give(u"Other"_s, tuesday, {ben}), tuesday, 0});
    messenger.Send(GradeChangedMessage{course, added, monday, 0});
    ASSERT_TRUE(WaitUntil([&] { return resets == 1 && tab->IsLoaded(); }));
    Settle();
    QStringList titles;
    for (const CourseAppointmentGradeViewModel* item : tab->AllGradingCriterias()) {
        titles << item->DisplayTitle();
    }
    EXPECT_EQ(titles, (QStringList{u"essay"_s, u"Vocabulary"_s}));
    EXPECT_EQ(tab->SelectedGradingCriteria()->DisplayTitle(), u"essay"_s);
    // Ben's record belongs to the new item and Anna's to the old one, so the rows show that the
    // selection moved and the records were read again.
    EXPECT_TRUE(tab->Grades().at(1)->HasBeenExamined());
    EXPECT_FALSE(tab->Grades().at(0)->HasBeenExamined());
}

// Both students are enrolled in the store before the single message goes out, and the tab has to
// add a row for each of them. The rows arrive through the event loop, hence the wait.
TEST_F(GradingTab, TakesAnImportsStudentsInOneMessage)
{
    auto tab = Tab(monday);
    const Student dora = AddStudent(u"Dora"_s, u"Ernst"_s);
    const Student emil = AddStudent(u"Emil"_s, u"Fuchs"_s);
    Enrol(course, dora);
    Enrol(course, emil);
    messenger.Send(StudentsAddedMessage{{dora, emil}, course});
    ASSERT_TRUE(WaitUntil([&] { return tab->Grades().size() == 5; }));
    Settle();
    EXPECT_EQ(Shown(*tab), (QStringList{u"Anna -"_s, u"Ben -"_s, u"Cleo -"_s, u"Dora -"_s, u"Emil -"_s}));
}

TEST_F(GradingTab, AStudentWhoLeavesTakesHisRowAlong)
{
    auto tab = Tab(monday);
    // The row goes while the message is being delivered, so no wait is needed before the check.
    messenger.Send(StudentChangedMessage{ben, course, StudentChangedMessage::Removed});
    EXPECT_EQ(Shown(*tab), (QStringList{u"Anna -"_s, u"Cleo -"_s}));
    // Differs from the tab's course in its id alone, so leaving that course must not remove Anna's
    // row here.
    Course other = course;
    other.id += 100;
    messenger.Send(StudentChangedMessage{anna, other, StudentChangedMessage::Removed});
    EXPECT_EQ(tab->Grades().size(), 2);
}

} // namespace
} // namespace vellora::test
