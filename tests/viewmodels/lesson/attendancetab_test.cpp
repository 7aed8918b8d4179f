/*
 * Exercises the attendance tab of a lesson: its rows, seating plan, zoom and reusable remarks.
 * Tests put records straight into the store, build a tab or a single row over them, and then act
 * through setters, commands or messages. Reads and saves finish later, so a test waits or settles
 * before it compares the view model with the stored data. The recorded event types, log lines,
 * dialogs and message boxes show what was sent or told along the way.
 */
#include "lessonfixture.h"

#include "models/seat.h"
#include "viewmodels/common/lessonmessages.h"
#include "viewmodels/common/seatgridmodel.h"
#include "viewmodels/students/remarkstatusviewmodel.h"
#include "viewmodels/students/reusableremarksviewmodel.h"
#include "viewmodels/students/studentmessages.h"

#include "core/attendancesdataservice.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Two members of the course and two lessons.
class AttendanceTab : public LessonTest
{
protected:
    void SetUp() override
    {
        // The base opens the store, so it runs before the first insert. Anna Berg and Ben Corte
        // then appear as rows 0 and 1, an order several tests rely on.
        LessonTest::SetUp();
        anna = AddStudent(u"Anna"_s, u"Berg"_s);
        ben = AddStudent(u"Ben"_s, u"Corte"_s);
        annaIn = Enrol(course, anna);
        benIn = Enrol(course, ben);
        monday = AddLesson(DateTime(2025, 2, 3), 8, 0, 8, 45);
        tuesday = AddLesson(DateTime(2025, 2, 4), 8, 0, 8, 45);
    }

    // Sets course and lesson before loading, since the read needs both, and returns once the rows
    // are there.
    std::unique_ptr<CourseAppointmentAttendancesViewModel> Loaded(const Appointment& lesson)
    {
        auto tab = MakeAttendances();
        tab->Course = course;
        tab->SetAppointment(lesson);
        WaitFor(tab->LoadAsync());
        return tab;
    }

    // Inserts past the commands, so the recorded event types stay empty and a tab that is already
    // loaded hears nothing of it. The status is the stored key, such as "late" or
    // "unexcused_absent".
    Attendance Store(const CourseMembership& membership, const Appointment& lesson, const QString& status,
                     int minutes = 0)
    {
        Attendance attendance;
        attendance.appointmentFK = lesson.id;
        attendance.coursemembershipFK = membership.id;
        attendance.attendancestatusFK = status;
        attendance.minutesLate = minutes;
        data->InsertObject(attendance);
        return attendance;
    }

    // The shown flag decides whether the remark gets a button on the row (VisibleRemarkStatuus);
    // the full list for the dialog holds it either way.
    RemarkStatus AddRemarkStatus(const QString& title, const QString& icon, bool shown)
    {
        RemarkStatus status;
        status.title = title;
        status.icon = icon;
        status.showInAttendance = shown;
        data->InsertObject(status);
        return status;
    }

    Student anna;
    Student ben;
    CourseMembership annaIn;
    CourseMembership benIn;
    Appointment monday;
    Appointment tuesday;
};

TEST_F(AttendanceTab, ShowsEveryMemberAndStoresNothingByLoading)
{
    Store(benIn, monday, u"late"_s, 10);
    auto tab = Loaded(monday);
    QAbstractItemModelTester tester(tab->Attendances());
    const QList<EditAttendanceViewModel*>& rows = tab->Attendances()->Rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0)->Student.id, anna.id);
    EXPECT_EQ(rows.at(0)->AttendanceStatus(), AttendanceStatusEnum::Present);
    // Anna has no stored attendance: her row stands for a present student with id 0, and loading
    // must not write it.
    EXPECT_EQ(rows.at(0)->Attendance.id, 0);
    EXPECT_EQ(rows.at(1)->MinutesLate(), 10);
    EXPECT_EQ(rows.at(1)->IsLateText(), u"10 min"_s);
    EXPECT_TRUE(tab->IsLoadedHasItems());
    EXPECT_FALSE(tab->IsLoadedHasNoItems());
    EXPECT_TRUE(store->types.isEmpty());
    EXPECT_FALSE(Stored(annaIn, monday).has_value());

    // A course without members is loaded but has no items, which differs from a tab that has not
    // been loaded yet.
    const Course empty = AddCourse(u"Empty"_s);
    auto none = MakeAttendances();
    none->Course = empty;
    WaitFor(none->LoadAsync());
    EXPECT_FALSE(none->IsLoadedHasItems());
    EXPECT_TRUE(none->IsLoadedHasNoItems());
}

TEST_F(AttendanceTab, EndsWithTheRowsOfTheLessonChosenLast)
{
    Store(annaIn, tuesday, u"unexcused_absent"_s);
    auto tab = MakeAttendances();
    tab->Course = course;
    tab->SetAppointment(monday);
    auto loading = tab->LoadAsync();
    // Chosen while the first read runs on its worker.
    tab->UpdateSelectedItem(QVariant::fromValue(tuesday));
    WaitFor(std::move(loading));
    // The second lesson's read runs on a worker too; a busy machine ends it after the first.
    const auto showing = [&](const Appointment& lesson) {
        const QList<EditAttendanceViewModel*>& shown = tab->Attendances()->Rows();
        return tab->IsLoaded() && !shown.isEmpty() && shown.at(0)->Appointment.id == lesson.id;
    };
    EXPECT_TRUE(WaitUntil([&] { return showing(tuesday); }));
    // Gives a late result of the first read the chance to arrive; if it could overwrite Tuesday's
    // rows, the checks below would see it.
    Settle();
    const QList<EditAttendanceViewModel*>& rows = tab->Attendances()->Rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0)->Appointment.id, tuesday.id);
    EXPECT_EQ(rows.at(0)->AttendanceStatus(), AttendanceStatusEnum::Missing);

    // Once loaded, a move updates the rows in place.
    EditAttendanceViewModel* kept = rows.at(0);
    tab->UpdateSelectedItem(QVariant::fromValue(monday));
    ASSERT_TRUE(WaitUntil([&] { return showing(monday); }));
    Settle();
    // The same row object now shows the other lesson, so views bound to it need not be made again.
    EXPECT_EQ(tab->Attendances()->Rows().at(0), kept);
    EXPECT_EQ(kept->Appointment.id, monday.id);
    EXPECT_EQ(kept->AttendanceStatus(), AttendanceStatusEnum::Present);

    // The same lesson again, or no lesson at all, changes nothing.
    tab->UpdateSelectedItem(QVariant::fromValue(monday));
    // Holds no appointment, so it has to be ignored.
    tab->UpdateSelectedItem(QVariant(42));
    EXPECT_TRUE(tab->IsLoaded());
}

struct ZoomCase
{
    // A float, as the setting takes it. Steps from it are not exact in double, which is why the
    // results are compared with a tolerance.
    float start;
    bool increase;
    double result;
};

class AttendanceZoom : public AttendanceTab, public ::testing::WithParamInterface<ZoomCase>
{};

TEST_P(AttendanceZoom, StepsByATenthAndStopsAtItsBounds)
{
    const ZoomCase& c = GetParam();
    // The tab takes its starting zoom from the settings, so the value is stored before the tab is
    // made.
    settings.SetSeatingPlanAttendanceZoomFactor(c.start);
    auto tab = MakeAttendances();
    Command* step = c.increase ? tab->IncreaseSeatingPlanZoomFactorCommand()
                               : tab->DecreaseSeatingPlanZoomFactorCommand();
    step->execute();
    EXPECT_NEAR(tab->SeatingPlanScaleFactor(), c.result, 1e-6);
    EXPECT_NEAR(tab->SeatGrid()->Zoom(), c.result, 1e-6);
    // After the step the command stays enabled only while there is room left: 1.0 goes to 1.1 and
    // may go on, 2.95 ends at 3.0 and may not.
    EXPECT_EQ(step->canExecute(), c.increase ? c.result < 3.0 - 1e-6 : c.result > 0.5 + 1e-6);
}

// 2.95 plus a tenth would be 3.05 and is cut to 3.0; likewise 0.55 ends at 0.5. The last two cases
// start on a bound and must stay there.
INSTANTIATE_TEST_SUITE_P(Steps, AttendanceZoom,
                         ::testing::Values(ZoomCase{2.95f, true, 3.0}, ZoomCase{0.55f, false, 0.5},
                                           ZoomCase{1.0f, true, 1.1}, ZoomCase{1.0f, false, 0.9},
                                           ZoomCase{3.0f, true, 3.0}, ZoomCase{0.5f, false, 0.5}));

TEST_F(AttendanceTab, SendsOneToggleMessageOnlyForANewListOrPlanChoice)
{
    auto tab = MakeAttendances();
    int toggles = 0;
    QObject listener;
    messenger.Register<ToggleShowSeatingPlanMessage>(&listener,
                                                     [&](const ToggleShowSeatingPlanMessage&) { ++toggles; });
    QSignalSpy changed(tab.get(), &CourseAppointmentAttendancesViewModel::showSeatingPlanChanged);

    // The list is already showing, so this changes nothing and neither message nor signal may go
    // out.
    tab->SetShowSeatingPlan(false);
    EXPECT_EQ(toggles, 0);
    EXPECT_EQ(changed.count(), 0);
    // The text names the view a click leads to, not the one showing.
    EXPECT_EQ(tab->SeatingPlanOptionText(), u"Show seating plan"_s);

    tab->SetShowSeatingPlan(true);
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(settings.ShowSeatingPlan());
    EXPECT_EQ(tab->SeatingPlanOptionText(), u"Show list"_s);
}

TEST_F(AttendanceTab, PlacesTilesOnTheirSeatsAndSkipsSeatsItCannotPlace)
{
    // Set before the tab is made and loaded, so that it starts with the plan and can show the
    // hint.
    settings.SetShowSeatingPlan(true);
    auto tab = Loaded(monday);
    EXPECT_TRUE(tab->ShowNoSeatingPlanHint()) << "no seats stored yet";

    Seat annaSeat;
    annaSeat.courseMembershipFK = annaIn.id;
    annaSeat.column = 2;
    annaSeat.row = 0;
    Seat benSeat;
    benSeat.courseMembershipFK = benIn.id;
    benSeat.column = 5;
    benSeat.row = 3;
    // A seat of a membership that is no row here, and one outside the grid.
    const Course other = AddCourse(u"Other"_s);
    const CourseMembership elsewhere = Enrol(other, AddStudent(u"Carla"_s, u"Diaz"_s));
    Seat gone;
    gone.courseMembershipFK = elsewhere.id;
    gone.column = 7;
    gone.row = 7;
    Seat outside;
    outside.courseMembershipFK = benIn.id;
    outside.column = 12;
    outside.row = 1;
    data->UpdateSeatingPlan(course.id, {annaSeat, benSeat, gone, outside});
    // An entry whose text is no seat is left out; the rest of the plan still shows.
    ChecklistEntry damaged;
    damaged.checklistFK = data->GetSeatingPlanCheckklist(course)->id;
    damaged.studentFK = anna.id;
    damaged.remark = u"Chalk"_s;
    data->InsertObject(damaged);
    // Drops what was logged before, so that the lines checked below come from the fills that
    // follow.
    logger.lines.clear();

    messenger.Send(SeatingPlanUpdatedMessage{});
    messenger.Send(SeatingPlanUpdatedMessage{});
    const SeatGridModel& grid = *tab->SeatGrid();
    QAbstractItemModelTester tester(tab->SeatGrid());
    ASSERT_EQ(grid.rowCount(), 2) << "a second fill replaces the tiles";
    EXPECT_FALSE(tab->ShowNoSeatingPlanHint());
    const double w = CourseAppointmentAttendancesViewModel::TileWidth;
    const double h = CourseAppointmentAttendancesViewModel::TileHeight;
    // Columns and rows that hold a tile take its size, the others are 20 wide or high. Tiles sit
    // at column 2, row 0 and column 5, row 3; the skipped seat at 7, 7 leaves its column and row
    // narrow.
    EXPECT_EQ(grid.ColumnWidths(), (QList<double>{20, 20, w, 20, 20, w, 20, 20, 20, 20}));
    EXPECT_EQ(grid.RowHeights(), (QList<double>{h, 20, 20, h, 20, 20, 20, 20, 20, 20}));
    // Ben's tile in column 5 starts after two narrow columns, Anna's wide one and two more narrow
    // ones.
    EXPECT_EQ(grid.data(grid.index(1), SeatGridModel::XRole).toDouble(), 20 + 20 + w + 20 + 20);
    EXPECT_EQ(grid.data(grid.index(1), SeatGridModel::YRole).toDouble(), h + 20 + 20);
    EXPECT_EQ(grid.ContentWidth(), 8 * 20 + 2 * w);
    EXPECT_TRUE(logger.lines.contains(
        u"3 Attendance for %1 in 2 attendances not found. Skipping seat at column 7, row 7."_s.arg(
            elsewhere.id)))
        << logger.lines.join(u'\n').toStdString();
    // Columns run from 0 to 9. Ben's other seat is valid and keeps its tile.
    EXPECT_TRUE(logger.lines.contains(
        u"3 Skipping seat at column 12, row 1: it is outside the seating plan or taken."_s));

    // The tiles follow the rows of a reload, so that a tap acts on the lesson shown.
    WaitFor(tab->AddStudent());
    for (const SeatGridModel::Tile& tile : grid.Tiles()) {
        EXPECT_TRUE(
            tab->Attendances()->Rows().contains(qobject_cast<EditAttendanceViewModel*>(tile.Item.data())));
    }

    // The zoom scales the gaps as well as the tiles, so the whole content doubles.
    tab->SeatGrid()->SetZoom(2.0);
    EXPECT_EQ(grid.ContentWidth(), 2 * (8 * 20 + 2 * w));
}

// The button that opens the editor says what it does: create a plan while the course has none, edit
// it once one is stored; it offered to create one also beside a stored plan.
TEST_F(AttendanceTab, OffersToCreateAPlanUntilOneIsStoredAndThenToEditIt)
{
    settings.SetShowSeatingPlan(true);
    auto tab = Loaded(monday);
    QSignalSpy changed(tab.get(), &CourseAppointmentAttendancesViewModel::showNoSeatingPlanHintChanged);
    EXPECT_EQ(tab->EditSeatingPlanText(), u"Create seating plan"_s);

    Seat seat;
    seat.courseMembershipFK = annaIn.id;
    seat.column = 1;
    seat.row = 0;
    data->UpdateSeatingPlan(course.id, {seat});
    messenger.Send(SeatingPlanUpdatedMessage{});
    EXPECT_EQ(tab->EditSeatingPlanText(), u"Edit seating plan"_s);
    // The text depends on whether a plan exists, so without this signal the button would keep its
    // old wording.
    EXPECT_GT(changed.count(), 0) << "the button was not told";

    // Storing an empty list of seats takes the plan away again.
    data->UpdateSeatingPlan(course.id, {});
    messenger.Send(SeatingPlanUpdatedMessage{});
    EXPECT_EQ(tab->EditSeatingPlanText(), u"Create seating plan"_s);
}

// The grid has ten columns and ten rows. Of five tiles, the first (0, 0) and (9, 9) are placed.
// Column 10, row -1 and the second tile on (0, 0) come back in the order they were given.
TEST(SeatGrid, RefusesTilesOutsideTheGridOrOnATakenCell)
{
    SeatGridModel grid(100, 170);
    QObject item;
    const QList<SeatGridModel::Tile> refused =
        grid.SetTiles({{0, 0, &item}, {10, 0, &item}, {0, -1, &item}, {0, 0, &item}, {9, 9, &item}});
    EXPECT_EQ(grid.rowCount(), 2);
    ASSERT_EQ(refused.size(), 3);
    EXPECT_EQ(refused.at(0).Column, 10);
    EXPECT_EQ(refused.at(1).Row, -1);
}

TEST_F(AttendanceTab, FollowsStudentAndAttendanceMessagesOfItsCourse)
{
    const Attendance annas = Store(annaIn, monday, u"present"_s);
    auto tab = Loaded(monday);
    const Course other = AddCourse(u"Other"_s);
    // Looks the row up by student and yields an empty text when there is none, so a missing row
    // fails the comparison.
    const auto statusOf = [&](const Student& student) {
        for (const EditAttendanceViewModel* row : tab->Attendances()->Rows()) {
            if (row->Student.id == student.id) {
                return row->Attendance.attendancestatusFK.value_or(QString());
            }
        }
        return QString();
    };

    // An attendance changed elsewhere: the tab reads it again only when it is one of its rows'.
    Attendance changed = annas;
    changed.attendancestatusFK = u"unexcused_absent"_s;
    data->UpdateObject(changed);
    Attendance foreign = changed;
    // The store already holds the new status here. If this unrelated id caused a read, Anna's row
    // would show it; the unchanged "present" proves that none took place.
    foreign.id = annas.id + 1000;
    messenger.Send(AttendanceChangedMessage{foreign});
    Settle();
    EXPECT_EQ(statusOf(anna), u"present"_s);
    messenger.Send(AttendanceChangedMessage{changed});
    EXPECT_TRUE(QTest::qWaitFor([&] { return statusOf(anna) == u"unexcused_absent"_s; }, 5000));

    // A student who joins this course gets a row; one who joins another course does not.
    const Student carl = AddStudent(u"Carl"_s, u"Dorn"_s);
    Enrol(other, carl);
    messenger.Send(StudentChangedMessage{carl, other, StudentChangedMessage::Added});
    Settle();
    EXPECT_EQ(tab->Attendances()->rowCount(), 2);
    Enrol(course, carl);
    messenger.Send(StudentChangedMessage{carl, course, StudentChangedMessage::Added});
    EXPECT_TRUE(QTest::qWaitFor([&] { return tab->Attendances()->rowCount() == 3; }, 5000));

    // Leaving another course, or a removal that names no course, must not take the row away. The
    // next one names this course and removes it at once, without a wait.
    messenger.Send(StudentChangedMessage{anna, other, StudentChangedMessage::Removed});
    messenger.Send(StudentChangedMessage{anna, std::nullopt, StudentChangedMessage::Removed});
    EXPECT_EQ(tab->Attendances()->rowCount(), 3);
    messenger.Send(StudentChangedMessage{anna, course, StudentChangedMessage::Removed});
    EXPECT_EQ(tab->Attendances()->rowCount(), 2);
}

TEST_F(AttendanceTab, TakesAnImportsStudentsInOneMessage)
{
    auto tab = Loaded(monday);
    const Student carla = AddStudent(u"Carla"_s, u"Diaz"_s);
    const Student dora = AddStudent(u"Dora"_s, u"Ernst"_s);
    Enrol(course, carla);
    Enrol(course, dora);
    // Sent first and for another course, so it is not the tab's concern. The second message brings
    // both students, two rows plus two.
    messenger.Send(StudentsAddedMessage{{carla, dora}, AddCourse(u"Other"_s)});
    messenger.Send(StudentsAddedMessage{{carla, dora}, course});
    EXPECT_TRUE(WaitUntil([&] { return tab->Attendances()->rowCount() == 4; }));
}

// One row, its changes and what the store holds after them.
class AttendanceRow : public AttendanceTab
{};

struct MinutesCase
{
    int entered;
    int shown;
    // How many AttendanceMinutesLateChanged events two identical entries may cause together.
    int minuteEvents;
};

class AttendanceMinutes : public AttendanceTab, public ::testing::WithParamInterface<MinutesCase>
{};

TEST_P(AttendanceMinutes, AreClampedAndSentOnce)
{
    const MinutesCase& c = GetParam();
    // Already late with 0 minutes, so that an entry changes the minutes and not the status too.
    Store(annaIn, monday, u"late"_s, 0);
    auto row = RowOf(anna, annaIn, monday);
    row->SetMinutesLate(c.entered);
    // The repeated entry must send nothing. For 150 this means comparing the clamped value: the
    // row holds 120, and 150 is cut to 120 again.
    row->SetMinutesLate(c.entered);
    Settle();
    EXPECT_EQ(row->MinutesLate(), c.shown);
    EXPECT_EQ(store->types.count(u"AttendanceMinutesLateChanged"_s), c.minuteEvents)
        << store->types.join(u',').toStdString();
    EXPECT_EQ(Stored(annaIn, monday)->minutesLate, c.shown);
}

// -5 is raised to 0, which is what the store already holds, so no event is sent. 150 is cut to 120
// and sent once, and the bound itself passes unchanged.
INSTANTIATE_TEST_SUITE_P(Entries, AttendanceMinutes,
                         ::testing::Values(MinutesCase{-5, 0, 0}, MinutesCase{0, 0, 0},
                                           MinutesCase{150, 120, 1}, MinutesCase{120, 120, 1},
                                           MinutesCase{10, 10, 1}));

// Starts from a present student without a stored attendance. Entering minutes both switches the
// status to late and creates the record, whose id the row must take over so that later changes
// update it instead of adding another.
TEST_F(AttendanceRow, MinutesMakeAStudentLateAndStoreANewAttendance)
{
    auto row = RowOf(anna, annaIn, monday);
    ASSERT_EQ(row->Attendance.id, 0);
    row->SetMinutesLate(10);
    Settle();
    const std::optional<Attendance> stored = Stored(annaIn, monday);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->attendancestatusFK, u"late"_s);
    EXPECT_EQ(stored->minutesLate, 10);
    EXPECT_EQ(row->Attendance.id, stored->id);
    EXPECT_TRUE(row->IsLate());
}

// An excused late arrival does not count as late here: its stored 10 minutes are shown as 0, while
// the unexcused one keeps them.
TEST_F(AttendanceRow, KeepsMinutesOnlyForALateStudent)
{
    Store(annaIn, monday, u"excused_late"_s, 10);
    Store(benIn, monday, u"late"_s, 10);
    auto excused = RowOf(anna, annaIn, monday);
    auto late = RowOf(ben, benIn, monday);
    EXPECT_EQ(excused->MinutesLate(), 0);
    EXPECT_EQ(excused->IsLateText(), u"0 min"_s);
    EXPECT_FALSE(excused->IsLate());
    EXPECT_EQ(late->MinutesLate(), 10);
    EXPECT_EQ(late->SelectedAttendanceIcon(), QString(QChar(0xED5A)));
    EXPECT_EQ(excused->SelectedAttendanceModifierIcon(), u"E"_s);
}

TEST_F(AttendanceRow, StoresAChangedStatusAndSendsNothingForTheSame)
{
    auto row = RowOf(anna, annaIn, monday);
    // The row shows Present already, though nothing is stored; choosing it again must not create a
    // record.
    row->SetAttendanceStatus(AttendanceStatusEnum::Present);
    Settle();
    EXPECT_TRUE(store->types.isEmpty());

    row->SetAttendanceStatus(AttendanceStatusEnum::Excused);
    Settle();
    // Creating the attendance with its new status is one event, not a creation followed by a
    // change.
    EXPECT_EQ(store->types.size(), 1);
    EXPECT_EQ(Stored(annaIn, monday)->attendancestatusFK, u"excused_absent"_s);
    EXPECT_NE(row->Attendance.id, 0);
    EXPECT_EQ(row->SelectedAttendanceModifierIcon(), u"E"_s);
}

TEST_F(AttendanceRow, AFailedChangeShowsWhatIsStoredAndTellsTheTeacher)
{
    Store(annaIn, monday, u"late"_s, 5);
    auto row = RowOf(anna, annaIn, monday);
    // Makes the next change fail, and that one alone: the flag is set again below, and the last
    // toggle succeeds without it.
    store->failNext = true;
    row->ToggleHomeworkMissingCommand()->execute();
    Settle();
    EXPECT_FALSE(row->IsHomeworkMissing());
    EXPECT_FALSE(Stored(annaIn, monday)->homeworkMissing);
    ASSERT_EQ(outside.calls.size(), 1);
    EXPECT_EQ(outside.calls.first(),
              u"Box Attendance | The attendance could not be saved: database is locked"_s);

    store->failNext = true;
    row->SetAttendanceStatus(AttendanceStatusEnum::Missing);
    Settle();
    // The row falls back to the stored status, Late, instead of keeping the choice that was not
    // saved.
    EXPECT_EQ(row->AttendanceStatus(), AttendanceStatusEnum::Late);

    row->ToggleMaterialMissingCommand()->execute();
    Settle();
    EXPECT_TRUE(Stored(annaIn, monday)->materialsMissing);
    EXPECT_TRUE(row->IsMaterialMissing());
}

TEST_F(AttendanceRow, OpensOneDialogAtATime)
{
    auto row = RowOf(anna, annaIn, monday);
    row->EditAttendanceCommand()->execute();
    // Asked for while the first dialog is open, so it is dropped and not queued: after that dialog
    // ends, the remark dialog has to be requested again.
    row->EditRemarkCommand()->execute();
    Settle();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown.at(0).templateName, u"EditAttendanceTemplate"_s);
    EXPECT_EQ(dialogs.shown.at(0).title, u"Attendance"_s);
    EXPECT_EQ(dialogs.shown.at(0).secondaryText, u"Close"_s);
    dialogs.Finish(2);
    row->EditRemarkCommand()->execute();
    Settle();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown.at(1).templateName, u"EditAttendanceRemarkTemplate"_s);
    EXPECT_EQ(dialogs.shown.at(1).primaryText, u"Done"_s);
    dialogs.Finish(2);
}

TEST_F(AttendanceRow, SavesTheFreeRemarkWithDone)
{
    auto row = RowOf(anna, annaIn, monday);
    EXPECT_FALSE(row->HasRemarks());
    EXPECT_EQ(row->RemarksIcon(), QString(QChar(0xE91C)));
    row->EditRemarkCommand()->execute();
    Settle();
    row->SetEditRemark(u"Forgot the book"_s);
    // Saving runs while the dialog is still open, and the dialog is then ended with its first
    // button. There is no attendance yet, so saving the remark also stores one.
    WaitFor(row->SaveRemarkCommand()->ExecuteAsync());
    dialogs.Finish(1);
    Settle();
    EXPECT_EQ(Stored(annaIn, monday)->remark, u"Forgot the book"_s);
    EXPECT_TRUE(row->HasRemarks());
    EXPECT_EQ(row->RemarksIcon(), QString(QChar(0xE7E7)));
}

TEST_F(AttendanceRow, AttachesAndDetachesReusableRemarks)
{
    const RemarkStatus talking = AddRemarkStatus(u"Talking"_s, u"talking"_s, true);
    const RemarkStatus hidden = AddRemarkStatus(u"Asked for help"_s, u"info"_s, false);
    auto row = RowOf(anna, annaIn, monday);
    ASSERT_EQ(row->RemarkStatuus().size(), 2);
    EXPECT_EQ(row->RemarkStatuus().at(0)->Title(), u"Asked for help"_s) << "title order";
    EXPECT_TRUE(row->HasReusableRemarks());
    // Two remarks exist, but just the one marked for display gets a button.
    ASSERT_EQ(row->VisibleRemarkStatuus().size(), 1);
    RemarkStatusViewModel* entry = row->VisibleRemarkStatuus().at(0);
    EXPECT_EQ(entry->Id(), talking.id);
    EXPECT_FALSE(entry->IsChecked());

    // The first remark of a student without an attendance stores one.
    WaitFor(entry->ToggleAttendanceRemarkCommand()->ExecuteAsync());
    Settle();
    ASSERT_NE(row->Attendance.id, 0);
    EXPECT_TRUE(row->HasRemarks());
    // Fetched again instead of reusing the earlier pointer, because the row may have built its
    // buttons anew.
    const RemarkStatusViewModel* rebuilt = row->VisibleRemarkStatuus().at(0);
    EXPECT_TRUE(rebuilt->IsChecked());

    // The dialog's check box detaches it again.
    RemarkStatusViewModel* box = row->RemarkStatuus().at(1);
    // Ticks the boxes of the attached remarks, as the dialog needs them when it opens. Clearing a
    // tick afterwards detaches the remark in the store.
    row->selectAttachedRemarks();
    EXPECT_TRUE(box->IsSelected());
    row->setRemarkSelected(box, false);
    Settle();
    EXPECT_FALSE(box->IsChecked());
    EXPECT_TRUE(data->GetAttendanceRemarks(row->Attendance).isEmpty());
    Q_UNUSED(hidden);
}

// A move to another lesson keeps a row's remark buttons (the view would make each again) and only
// tells them whether they are attached there; a changed set of remarks builds them anew.
TEST_F(AttendanceRow, KeepsItsRemarkButtonsFromLessonToLessonUntilTheRemarksChange)
{
    AddRemarkStatus(u"Talking"_s, u"talking"_s, true);
    auto row = RowOf(anna, annaIn, monday);
    ASSERT_EQ(row->VisibleRemarkStatuus().size(), 1);
    WaitFor(row->VisibleRemarkStatuus().at(0)->ToggleAttendanceRemarkCommand()->ExecuteAsync());
    Settle();
    // Turns null if the row deletes the button, so the comparison after the move cannot pass on a
    // stale address.
    QPointer<RemarkStatusViewModel> entry = row->VisibleRemarkStatuus().at(0);
    ASSERT_TRUE(entry->IsChecked());
    int told = 0;
    QObject::connect(entry, &RemarkStatusViewModel::isCheckedChanged, [&] { ++told; });

    // Anna has no remark on Tuesday, so the kept button has to switch to unchecked and say so.
    row->Update(tuesday, *data->GetAttendance(annaIn, tuesday, true));
    Settle();
    ASSERT_EQ(row->VisibleRemarkStatuus().size(), 1);
    EXPECT_EQ(row->VisibleRemarkStatuus().at(0), entry.data());
    EXPECT_FALSE(entry->IsChecked());
    EXPECT_GE(told, 1);

    // A second shown remark changes the set, so the next update must rebuild the buttons. In title
    // order "Forgot homework" comes first and "Talking" moves to index 1.
    AddRemarkStatus(u"Forgot homework"_s, u"info"_s, true);
    row->Update(monday, *data->GetAttendance(annaIn, monday, true));
    Settle();
    ASSERT_EQ(row->VisibleRemarkStatuus().size(), 2);
    EXPECT_EQ(row->VisibleRemarkStatuus().at(0)->Title(), u"Forgot homework"_s);
    EXPECT_TRUE(row->VisibleRemarkStatuus().at(1)->IsChecked()) << "Talking is attached on Monday";
}

// A remark attached to the row's attendance elsewhere (another page, a sync) shows once the row is
// given its attendance again, although the attendance is the same one the row had read.
TEST_F(AttendanceRow, ShowsARemarkAttachedElsewhereOnceItTakesItsAttendanceAgain)
{
    const RemarkStatus talking = AddRemarkStatus(u"Talking"_s, u"talking"_s, true);
    const Attendance stored = Store(annaIn, monday, u"present"_s, 0);
    auto row = RowOf(anna, annaIn, monday);
    ASSERT_EQ(row->Attendance.id, stored.id);
    RemarkStatusViewModel* entry = row->VisibleRemarkStatuus().at(0);
    ASSERT_FALSE(entry->IsChecked());
    ASSERT_FALSE(row->HasRemarks());

    // Written straight to the store with no message sent, so the row learns of it only through
    // Update. The button pointer from before stays valid because the set of remarks is the same.
    data->AddAttendanceRemark(talking, stored);
    row->Update(monday, *data->GetAttendance(annaIn, monday, true));
    Settle();
    EXPECT_TRUE(entry->IsChecked());
    EXPECT_TRUE(row->HasRemarks());
}

struct IconCase
{
    std::optional<QString> key;
    QString glyph;
    bool hasIcon;
};

class RemarkIcon : public ::testing::TestWithParam<IconCase>
{};

// Built without a row or a store: the glyph depends on the key alone, and such an entry is never
// checked.
TEST_P(RemarkIcon, IsFoundByItsExactKey)
{
    RemarkStatus status;
    status.icon = GetParam().key;
    RemarkStatusViewModel entry;
    entry.Init(nullptr, status);
    EXPECT_EQ(entry.SelectedIconPath(), GetParam().glyph);
    EXPECT_EQ(entry.HasIcon(), GetParam().hasIcon);
    EXPECT_FALSE(entry.IsChecked());
}

// Keys are matched with their case: "Info" finds no glyph, yet HasIcon stays true because a key is
// set. Only the missing key counts as no icon.
INSTANTIATE_TEST_SUITE_P(Keys, RemarkIcon,
                         ::testing::Values(IconCase{u"info"_s, QString(QChar(0xE783)), true},
                                           IconCase{u"Info"_s, QString(), true},
                                           IconCase{u"star"_s, QString(QChar(0xE1CE)), true},
                                           IconCase{std::nullopt, QString(), false}));

TEST(RemarkIcons, ListTwentyKeysOfWhichTheEditorOffersAllButInfo)
{
    const QList<RemarkStatusIcon>& all = RemarkStatusViewModel::Icons();
    ASSERT_EQ(all.size(), 20);
    EXPECT_EQ(all.at(13).Name, u"info"_s);
    QStringList names;
    for (const RemarkStatusIcon& icon : all) {
        names << icon.Name;
    }
    // Compares names and order with the model's own list, so an icon added to one has to be added
    // to the other at the same place.
    EXPECT_EQ(names, RemarkStatus::IconNames());
}

struct SumCase
{
    int count;
    int lessons;
    QString text;
};

class RemarkSum : public ::testing::TestWithParam<SumCase>
{};

TEST_P(RemarkSum, ReadsTheCountWithItsShareOfLessons)
{
    EXPECT_EQ(RemarkStatusSumViewModel::SumWithPercent(GetParam().count, GetParam().lessons),
              GetParam().text);
}

// The share is rounded and left out when it comes to 0: 1 of 300 is 0.33% and shows "1", 1 of 200
// is 0.5% and shows 1%, 1 of 40 is 2.5% and shows 3%. With 0 lessons there is no share to work
// out.
INSTANTIATE_TEST_SUITE_P(Counts, RemarkSum,
                         ::testing::Values(SumCase{0, 12, u"0"_s}, SumCase{1, 300, u"1"_s},
                                           SumCase{1, 200, u"1 ( 1% )"_s}, SumCase{3, 12, u"3 ( 25% )"_s},
                                           SumCase{1, 40, u"1 ( 3% )"_s}, SumCase{2, 0, u"2"_s}));

class ReusableRemarks : public AttendanceTab
{
protected:
    void SetUp() override
    {
        AttendanceTab::SetUp();
        icons.emplace(*data);
    }

    // Dereferences the icons member, so it may be called only after SetUp has filled it.
    ReusableRemarkServices Services() { return {*data, *commands, dialogs, *icons, messenger, &logger}; }
    // Made once the store is open: it keeps the store it is given, which does not exist before SetUp.
    std::optional<AttendancesDataService> icons;
};

TEST_F(ReusableRemarks, AddsANewRemarkAtTheEndWithTheFirstIconAndDropsDeletedOnes)
{
    const RemarkStatus zebra = AddRemarkStatus(u"Zebra"_s, u"star"_s, true);
    AddRemarkStatus(u"Apple"_s, u"check"_s, true);
    EditReusableRemarksViewModel remarks(Services());
    ASSERT_EQ(remarks.RemarkStatuus().size(), 2);
    EXPECT_EQ(remarks.RemarkStatuus().at(0)->Title(), u"Apple"_s);

    WaitFor(remarks.AddRemarkStatusCommand()->ExecuteAsync());
    Settle();
    ASSERT_EQ(remarks.RemarkStatuus().size(), 3);
    // Appended at index 2 although "New Remark" would sort before "Zebra", so the entry just added
    // does not jump into the middle of the list.
    StudentDetailRemarkStatusViewModel* added = remarks.RemarkStatuus().at(2);
    EXPECT_EQ(added->Title(), u"New Remark"_s);
    EXPECT_EQ(added->RemarkStatus().icon, u"star"_s);
    EXPECT_EQ(added->SelectedIconIndex(), 0);

    // An id that is not in the list changes nothing. The message below removes its entry from the
    // list without the record being deleted in the store first.
    remarks.RemoveRemark(123456);
    EXPECT_EQ(remarks.RemarkStatuus().size(), 3);
    messenger.Send(RemarkStatusDeletedMessage{zebra.id});
    EXPECT_EQ(remarks.RemarkStatuus().size(), 2);
}

} // namespace
} // namespace vellora::test
