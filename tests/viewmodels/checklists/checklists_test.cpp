/*
 * Exercises the checklist view models against the fixture's database, messenger, dispatcher and
 * scripted dialogs, from the settings page down to single entries, the creation dialogs and a
 * lesson's preparations tab. A typical test stores records, builds a view model, lets its load
 * finish, acts through a command or setter, and then compares what is shown with what is stored.
 * Loads are coroutines, so a test waits with WaitFor for a task it holds, or with WaitUntil for a
 * state such as RunningLoads() reaching 0. Settle comes before checks that nothing further
 * happened. Clock, settings and dialog answers belong to the fixture and have to be set before the
 * step that reads them.
 */
#include "checklistfixture.h"

#include "viewmodels/common/lessonmessages.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include "contracts/platformerrors.h"

#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// ---- Time windows ----

struct WindowCase
{
    // Doubles as the suffix of the generated test name, so it has to be unique within the suite
    // and consist of letters, digits or underscores.
    const char* name;
    DateTime now; // UTC
    // Whole days, turned into ticks by the test before they go into the settings. 0 stands for a
    // setting that was never written.
    qint64 storedDays;
    const char* expectedTitle;
    // A local calendar day at midnight, whereas now is a UTC instant. Near midnight the two can
    // fall on different days.
    DateTime expectedStart;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of WindowCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimeWindows : public ChecklistTest, public ::testing::WithParamInterface<WindowCase>
{};

// Runs no load: the selected filter is read straight after construction, so the page has to pick
// its window from the settings in its constructor. That is why the clock and the stored span are
// set first.
TEST_P(TimeWindows, StartWhereTheStoredSpanSays)
{
    const WindowCase& c = GetParam();
    // Captures the time by value, so the clock function does not depend on the parameter reference
    // of this test.
    DateTime::SetClock([now = c.now] { return now; });
    settings.m_ChecklistFilterTimeSpan = TimeSpan::FromDays(static_cast<double>(c.storedDays)).Ticks();
    ChecklistsSettingsViewModel page(PageServices());
    const TimeFilterViewModel* filter = page.SelectedTimeFilter();
    EXPECT_EQ(filter->Title(), QString::fromUtf8(c.expectedTitle));
    // The start is optional, and reading it on the next line is only valid when it holds a value.
    // ASSERT ends the test here instead of dereferencing an empty one.
    ASSERT_TRUE(filter->StartDate());
    EXPECT_EQ(*filter->StartDate(), c.expectedStart);
}

// Workdays skip the weekend: from Wednesday 20 March, three back are Tuesday, Monday and Friday 15
// March. The other windows count calendar days from the local day. 22:30 UTC on 2 April is already
// 3 April in summer time, and 14 days back is 20 March, not 19. 90 days back from 18 March 2024 is
// 19 December, and 365 days back is 19 March 2023, because the span contains 29 February.
INSTANTIATE_TEST_SUITE_P(
    Checklists, TimeWindows,
    ::testing::Values(
        // No span stored yet: the first window, which counts Monday to Friday only.
        WindowCase{"NothingStored", DateTime(2024, 3, 18, 9, 0, 0, 0, DateTimeKind::Utc), 0, "3 workdays",
                   DateTime(2024, 3, 13)},
        WindowCase{"WorkdaysFromAWednesday", DateTime(2024, 3, 20, 9, 0, 0, 0, DateTimeKind::Utc), 3,
                   "3 workdays", DateTime(2024, 3, 15)},
        WindowCase{"OneWeek", DateTime(2024, 3, 18, 9, 0, 0, 0, DateTimeKind::Utc), 7, "1 week",
                   DateTime(2024, 3, 11)},
        // Across the change to summer time on 31 March.
        WindowCase{"TwoWeeksOverTheClockChange", DateTime(2024, 4, 2, 22, 30, 0, 0, DateTimeKind::Utc), 14,
                   "2 weeks", DateTime(2024, 3, 20)},
        WindowCase{"ThreeMonths", DateTime(2024, 3, 18, 9, 0, 0, 0, DateTimeKind::Utc), 90, "3 months",
                   DateTime(2023, 12, 19)},
        WindowCase{"OneYear", DateTime(2024, 3, 18, 9, 0, 0, 0, DateTimeKind::Utc), 365, "1 year",
                   DateTime(2023, 3, 19)}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// ---- The page ----

class ChecklistsPage : public ChecklistTest
{};

// The window has a start but no end: the list of 13 March is in, the one of 12 March is out, and
// one due in January 2025 stays. The expected order is by due date, not by kind of list or order
// of insertion, which is why the to-do list of 14 March stands between the two student lists.
TEST_F(ChecklistsPage, ShowsListsFromTheWindowsStartOnAndNeverTheSeatingPlan)
{
    // "3 workdays" on Monday 18 March starts on Wednesday 13 March.
    AddStudentChecklist(u"On the start day"_s, DateTime(2024, 3, 13));
    AddStudentChecklist(u"The day before"_s, DateTime(2024, 3, 12));
    AddStudentChecklist(u"Next year"_s, DateTime(2025, 1, 10));
    // Course id -1 makes a to-do list that belongs to no course. Its card shows the list's own
    // title as subtitle, whereas a course's to-do list shows the course name there.
    AddTodos(-1, u"General"_s, DateTime(2024, 3, 14), u"Buy chalk"_s);
    AddTodos(-1, u"Old general"_s, DateTime(2024, 3, 1), u"Old"_s);
    // The seating plan is stored with the same type as a student checklist, so filtering by type
    // alone would let it through. It is inserted directly as a record, with the reserved title and
    // due date that mark it.
    Checklist seats;
    seats.courseFK = course.id;
    seats.title = Checklist::SeatingPlanTitle();
    seats.checklisttypeFK = Checklist::ChecklistType();
    seats.dueDate = Checklist::SeatingPlanDueDate();
    data->InsertObject(seats);

    auto page = LoadedPage();

    EXPECT_EQ(SubTitles(*page), (QStringList{u"On the start day"_s, u"General"_s, u"Next year"_s}));
    EXPECT_TRUE(page->HasChecklists());
    EXPECT_FALSE(page->IsLoading());
    ASSERT_TRUE(page->Courses());
    EXPECT_EQ(page->Courses()->first()->DisplayTitle(), u"All courses/classes"_s);
    // The entry for all courses comes first, followed by the one course of the fixture. Tests that
    // pick a course on the page therefore start at index 1.
    EXPECT_EQ(page->Courses()->size(), 2);
}

// Of four records two count: Late and Missing in the lesson of 14 March. Excused needs no further
// action and is left out, and the lesson of 1 March lies before the window's start on 13 March, so
// it gets no card at all.
TEST_F(ChecklistsPage, GathersTheLateAndAbsentOfEachLessonInTheWindow)
{
    const Appointment inWindow = AddLesson(DateTime(2024, 3, 14), 8, 0, 8, 45);
    const Appointment before = AddLesson(DateTime(2024, 3, 1), 8, 0, 8, 45);
    Noteworthy(annaIn, inWindow, AttendanceStatusEnum::Late);
    Noteworthy(benIn, inWindow, AttendanceStatusEnum::Missing);
    Noteworthy(carlIn, inWindow, AttendanceStatusEnum::Excused);
    Noteworthy(annaIn, before, AttendanceStatusEnum::Missing);

    auto page = LoadedPage();

    ASSERT_EQ(page->Checklists()->size(), 1);
    BaseChecklistViewModel* list = page->Checklists()->first()->List();
    EXPECT_EQ(list->DisplayTitle(), u"Thu, Mar 14, 2024 Maths 7a"_s);
    EXPECT_EQ(list->DisplaySubTitle(), u"Attendance"_s);
    EXPECT_FALSE(list->IsEditable());
    EXPECT_TRUE(list->MenuItems().isEmpty());
    // Done entries over all entries: two records were gathered and none is ticked yet. The excused
    // record is missing from the total too.
    EXPECT_EQ(list->DisplayCompletedText(), u"0/2"_s);
}

// The late and absent of a term are read together and sorted by student: each card keeps its own
// lesson's rows, in the students' order whatever order they were stored in.
TEST_F(ChecklistsPage, EachLessonsCardHoldsItsOwnLateAndAbsentInStudentOrder)
{
    // Monday is stored before Friday, and Carl's records before Anna's, so neither the card order
    // nor the row order can come out right by following the ids.
    const Appointment monday = AddLesson(DateTime(2024, 3, 18), 8, 0, 8, 45);
    const Appointment friday = AddLesson(DateTime(2024, 3, 15), 8, 0, 8, 45);
    const Attendance carlMonday = Noteworthy(carlIn, monday, AttendanceStatusEnum::Late);
    const Attendance carlFriday = Noteworthy(carlIn, friday, AttendanceStatusEnum::Missing);
    const Attendance annaMonday = Noteworthy(annaIn, monday, AttendanceStatusEnum::Missing);
    const Attendance benFriday = Noteworthy(benIn, friday, AttendanceStatusEnum::Late);
    const Attendance annaFriday = Noteworthy(annaIn, friday, AttendanceStatusEnum::Late);

    auto page = LoadedPage();

    // One inner list per card, holding attendance ids in the order shown. Comparing ids instead of
    // names also catches a row that shows the right student but belongs to the other lesson.
    QList<QList<int>> cards;
    for (ChecklistItemGroup* card : *page->Checklists()) {
        QList<int> attendances;
        for (BaseChecklistItemViewModel* entry : *card->List()->Items()) {
            attendances << qobject_cast<AttendanceListItemViewModel*>(entry)->Attendance().id;
        }
        cards << attendances;
    }
    // Friday 15 March comes before Monday 18 March, and within each card the order is Anna, Ben,
    // Carl. Ben has no record on Monday, so that card holds two rows.
    EXPECT_EQ(cards, (QList<QList<int>>{{annaFriday.id, benFriday.id, carlFriday.id},
                                        {annaMonday.id, carlMonday.id}}));
}

// A closed card shows its count before its entries are made; once they are, it counts the same.
TEST_F(ChecklistsPage, ACardCountsFromItsRecordsUntilItsEntriesAreMade)
{
    const Checklist trip = AddStudentChecklist(u"Trip"_s, DateTime(2024, 3, 20));
    // One of the three entries is stored as done before the page exists, so the expected count is
    // 1/3. With 0/3 a card that ignored the completed flag would pass unnoticed.
    ChecklistEntry paid = EntriesOf(trip).first();
    paid.completed = true;
    data->UpdateObject(paid);
    const Appointment lesson = AddLesson(DateTime(2024, 3, 15), 8, 0, 8, 45);
    Noteworthy(annaIn, lesson, AttendanceStatusEnum::Missing);
    Noteworthy(benIn, lesson, AttendanceStatusEnum::Late);
    // The page is built by hand instead of through LoadedPage, because the slot has to be
    // connected before the load announces its cards.
    ChecklistsSettingsViewModel page(PageServices());
    QStringList shown;
    // Context object of the connection. Declared last, it is destroyed first, which disconnects
    // the slot before the list it writes to and the page it reads from are gone.
    QObject receiver;
    QObject::connect(&page, &ChecklistsSettingsViewModel::checklistsChanged, &receiver, [&] {
        for (ChecklistItemGroup* card : *page.Checklists()) {
            // The prefix appears only if a card already has entries when the cards are announced.
            // The expected texts carry no prefix, so they prove that the counts came from records
            // at that moment.
            shown << (card->List()->HasItems() ? u"made "_s : QString()) +
                         card->List()->DisplayCompletedText();
        }
    });

    WaitFor(page.Load(false));

    EXPECT_EQ(shown, (QStringList{u"0/2"_s, u"1/3"_s}));
    QStringList counted;
    for (ChecklistItemGroup* card : *page.Checklists()) {
        // By the time Load has finished, the entries exist. The same texts now come from the
        // entries and have to agree with the earlier counts.
        EXPECT_TRUE(card->List()->HasItems());
        counted << card->List()->DisplayCompletedText();
    }
    EXPECT_EQ(counted, shown);
}

// Choosing a course while the first load still reads the late and absent shows the course's
// lessons too: the choice's own load must not go ahead with none.
TEST_F(ChecklistsPage, ACourseChosenDuringTheFirstLoadStillShowsItsLateAndAbsent)
{
    const Appointment lesson = AddLesson(DateTime(2024, 3, 15), 8, 0, 8, 45);
    Noteworthy(annaIn, lesson, AttendanceStatusEnum::Missing);
    ChecklistsSettingsViewModel page(PageServices());

    // A QCoro task runs at once up to its first suspension, so the first load is already under way
    // when the next line changes the course. Waiting for it here would remove the overlap that the
    // test needs.
    QCoro::Task<void> first = page.Load(false);
    page.SetSelectedCourseIndex(1);
    WaitFor(std::move(first));
    // Waiting for the first task is not enough, since the choice of a course starts work of its
    // own that the test holds no task for. RunningLoads covers both.
    ASSERT_TRUE(WaitUntil([&] { return page.RunningLoads() == 0; }));
    Settle();

    EXPECT_EQ(page.SelectedCourse()->Title(), u"Maths 7a"_s);
    EXPECT_EQ(SubTitles(page), (QStringList{u"Attendance"_s}));
}

TEST_F(ChecklistsPage, ChoosesACourseAndAWindowAndReloadsOnlyForANewWindow)
{
    const Course other = AddCourse(u"History 8b"_s);
    // 8 March lies outside the default window, which starts on 13 March, but inside the two-week
    // one, which starts on 4 March. Its appearance later on proves that the new window was really
    // used for reading.
    AddStudentChecklist(u"Maths trip"_s, DateTime(2024, 3, 8));
    WaitFor(commands->AddChecklist(other.id, u"History trip"_s, DateTime(2024, 3, 20)));
    auto page = LoadedPage();
    EXPECT_EQ(SubTitles(*page), (QStringList{u"History trip"_s}));

    // Attached after the first load, so it counts only the announcements caused by the choices
    // below.
    QSignalSpy loads(page.get(), &ChecklistsSettingsViewModel::checklistsChanged);
    // Picks the window by its length of 14 days, so the test does not depend on its position or
    // its translated title.
    const auto year = std::find_if(page->CreatedTimeFilters().begin(), page->CreatedTimeFilters().end(),
                                   [](const TimeFilterViewModel* f) { return f->Span().Days() == 14; });
    page->SetSelectedTimeFilter(*year);
    ASSERT_TRUE(WaitUntil([&] { return page->RunningLoads() == 0 && loads.count() == 1; }));
    EXPECT_EQ(SubTitles(*page), (QStringList{u"Maths trip"_s, u"History trip"_s}));
    // The choice is also written to the settings, as ticks, in the form in which the page reads it
    // back when it is built.
    EXPECT_EQ(settings.m_ChecklistFilterTimeSpan, TimeSpan::FromDays(14).Ticks());

    // The same window again changes nothing.
    page->SetSelectedTimeFilter(*year);
    Settle();
    EXPECT_EQ(page->RunningLoads(), 0);
    EXPECT_EQ(loads.count(), 1);

    // One course: History is the first course of the choice (natural order).
    page->SetSelectedCourseIndex(1);
    ASSERT_TRUE(WaitUntil([&] { return page->RunningLoads() == 0 && loads.count() == 2; }));
    EXPECT_EQ(page->SelectedCourse()->Title(), u"History 8b"_s);
    EXPECT_EQ(SubTitles(*page), (QStringList{u"History trip"_s}));
}

// Guards against cards being appended twice when several loads finish one after the other. Two
// lists are stored, so exactly two cards may remain, whichever reload ends last.
TEST_F(ChecklistsPage, OverlappingReloadsEndWithOneCardPerList)
{
    AddStudentChecklist(u"Trip"_s, DateTime(2024, 3, 20));
    AddTodos(course.id, u"Exam"_s, DateTime(2024, 3, 21), u"Print\nPack"_s);
    auto page = LoadedPage();

    // Three changes arrive while each reload is still on its way.
    messenger.Send(ChecklistChangedMessage{0});
    messenger.Send(ChecklistChangedMessage{0});
    messenger.Send(ChecklistDeletedMessage{0});
    // Runs what the three messages queued on the dispatcher. Checking RunningLoads before this
    // could find 0 simply because no reload had started yet.
    dispatcher.RunAll();
    ASSERT_TRUE(WaitUntil([&] { return page->RunningLoads() == 0; }));
    Settle();

    EXPECT_EQ(SubTitles(*page), (QStringList{u"Trip"_s, u"Maths 7a"_s}));
    EXPECT_FALSE(page->IsLoading());
}

// An entry deleted from a card reloads the page for the change; the same lists read again keep
// their cards, each showing its list as read now. New cards replaced them all before, and the
// page's views closed every card the teacher had opened.
TEST_F(ChecklistsPage, AnEntryDeletedKeepsEveryCardAndTheCardShowsTheRestOfItsList)
{
    AddStudentChecklist(u"Trip"_s, DateTime(2024, 3, 20));
    AddTodos(course.id, u"Exam"_s, DateTime(2024, 3, 21), u"Print\nPack"_s);
    auto page = LoadedPage();
    // A copy of the card pointers, compared later by identity. Equal texts would not be enough: a
    // replaced card with the same content is exactly what must not happen.
    const QList<ChecklistItemGroup*> before = *page->Checklists();
    const auto trip = std::find_if(before.begin(), before.end(), [](ChecklistItemGroup* card) {
        return card->List()->DisplaySubTitle() == u"Trip"_s;
    });
    ASSERT_NE(trip, before.end());
    ChecklistItemGroup* card = *trip;
    // Taken before the removal, because the card gets a new list during the reload and the old one
    // can no longer be asked.
    const qsizetype entries = card->List()->Items()->size();
    // Two signals tell the cases apart: checklistsChanged stands for a new set of cards,
    // listChanged for a kept card that received a freshly read list.
    QSignalSpy replaced(page.get(), &ChecklistsSettingsViewModel::checklistsChanged);
    QSignalSpy listChanged(card, &ChecklistItemGroup::listChanged);

    // Removing the entry stores the change and sends a ChecklistChangedMessage. The page reacts to
    // that message, so the dispatcher has to run before the reload can be awaited.
    WaitFor(card->List()->Items()->first()->RemoveCommandExecute());
    dispatcher.RunAll();
    ASSERT_TRUE(WaitUntil([&] { return page->RunningLoads() == 0; }));
    Settle();

    EXPECT_EQ(*page->Checklists(), before);
    EXPECT_EQ(replaced.count(), 0);
    EXPECT_EQ(listChanged.count(), 1);
    // Asked through the card again, never through a list pointer kept from before the reload. The
    // entries are optional, hence the check before their size is read.
    ASSERT_TRUE(card->List()->Items());
    EXPECT_EQ(card->List()->Items()->size(), entries - 1);
    EXPECT_EQ(SubTitles(*page), (QStringList{u"Trip"_s, u"Maths 7a"_s}));

    // A list added is a change of the cards: the page shows a new set.
    AddStudentChecklist(u"Museum"_s, DateTime(2024, 3, 22));
    WaitFor(page->Load(true));
    // The counter stood at 0 after the removal, so this single announcement comes from the added
    // list alone.
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(SubTitles(*page), (QStringList{u"Trip"_s, u"Maths 7a"_s, u"Museum"_s}));
}

TEST_F(ChecklistsPage, AFailedGatheringIsShownAndLoggedAndEndsTheLoading)
{
    AddStudentChecklist(u"Trip"_s, DateTime(2024, 3, 20));
    ChecklistsPageServices services = PageServices();
    // The factory is replaced before the services are moved into the page. Making the entries of
    // the student list calls it, so the load fails in the middle of its work rather than while
    // reading.
    services.lists.createStudent = [](const Student&) -> std::unique_ptr<StudentViewModel> {
        throw Error(u"the pictures are locked"_s);
    };
    ChecklistsSettingsViewModel page(std::move(services));

    // Returns normally although the factory throws: Load handles the error itself and turns it
    // into a text and a log line. If it let the exception out, WaitFor would pass it on and end
    // the test here.
    WaitFor(page.Load(false));

    EXPECT_FALSE(page.IsLoading());
    EXPECT_FALSE(page.HasChecklists());
    EXPECT_EQ(page.LoadErrorText(), u"The checklists could not be loaded: the pictures are locked"_s);
    ASSERT_FALSE(logger.lines.isEmpty());
    EXPECT_TRUE(logger.lines.last().contains(u"could not be loaded"_s));
}

// A student's view model that fails while a list's entries are made loses nothing: the list and
// the entries made before the failure go with it.
TEST_F(ChecklistsPage, AListWhoseEntriesFailIsFreed)
{
    AddStudentChecklist(u"Trip"_s, DateTime(2024, 3, 20));
    ChecklistsPageServices services = PageServices();
    // QPointer becomes null when its object is destroyed, so the list can report on students
    // without owning them or keeping them alive.
    QList<QPointer<StudentViewModel>> made;
    services.lists.createStudent = [&made](const Student&) -> std::unique_ptr<StudentViewModel> {
        // Lets the first student succeed and fails on the second, so one finished entry exists
        // when the error strikes. Failing at once would leave nothing whose release could be
        // checked.
        if (!made.isEmpty()) {
            throw Error(u"the pictures are locked"_s);
        }
        auto student = std::make_unique<StudentViewModel>(StudentServices{});
        made << student.get();
        return student;
    };
    {
        ChecklistsSettingsViewModel page(std::move(services));
        WaitFor(page.Load(false));
        EXPECT_FALSE(page.HasChecklists());
    }
    // Objects released with deleteLater are destroyed only when their deferred delete event is
    // delivered. Sending those events explicitly does this without a running event loop, and it
    // has to happen after the page has left its scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Exactly one student was made before the failure. The check also protects the next line,
    // which would otherwise pass or crash on an empty list.
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made.first().isNull());
}

// The cards of a page that goes outlive it only until the window has drawn a few times; their
// entries go with them.
TEST_F(ChecklistsPage, TheCardsOfAPageThatGoesAreAllFreed)
{
    const Appointment lesson = AddLesson(DateTime(2024, 3, 15), 8, 0, 8, 45);
    Noteworthy(annaIn, lesson, AttendanceStatusEnum::Missing);
    AddStudentChecklist(u"Maths trip"_s, DateTime(2024, 3, 19));
    AddTodos(-1, u"General"_s, DateTime(2024, 3, 14), u"Buy chalk"_s);
    QList<QPointer<QObject>> made;
    {
        auto page = LoadedPage();
        // One card each for the lesson, the student list and the general to-do list, so the three
        // kinds of list are covered by the same check.
        ASSERT_EQ(page->Checklists()->size(), 3);
        for (ChecklistItemGroup* card : *page->Checklists()) {
            made << card << card->List();
            // The entries are an optional that is empty until they have been made, so a list
            // without them adds only its card and itself.
            if (const auto& entries = card->List()->Items()) {
                for (BaseChecklistItemViewModel* entry : *entries) {
                    made << entry;
                }
            }
        }
    }
    // Three cards and three lists give 6 objects, so more than 6 proves that entries were recorded
    // as well. With one absent student, three students on the trip and one to-do the total comes
    // to 11.
    ASSERT_GT(made.size(), 6);
    // Polls instead of checking once, because the cards may live on for a short while after the
    // page is gone. A card that is never released makes the wait time out.
    EXPECT_TRUE(WaitUntil([&] {
        return std::all_of(made.begin(), made.end(),
                           [](const QPointer<QObject>& object) { return object.isNull(); });
    }));
}

// Ticks two of three rows and leaves the page. Missing becomes Excused and Late becomes
// ExcusedLate, so the new status depends on the old one, while the unticked row keeps its status.
TEST_F(ChecklistsPage, LeavingExcusesTheTickedLateAndAbsentOnly)
{
    const Appointment lesson = AddLesson(DateTime(2024, 3, 15), 8, 0, 8, 45);
    const Attendance absent = Noteworthy(annaIn, lesson, AttendanceStatusEnum::Missing);
    const Attendance late = Noteworthy(benIn, lesson, AttendanceStatusEnum::Late);
    const Attendance unticked = Noteworthy(carlIn, lesson, AttendanceStatusEnum::Late);
    // Declared outside the inner scope, together with its receiver, because the messages may
    // arrive after the page has been destroyed.
    QList<int> told;
    QObject receiver;
    messenger.Register<AttendanceChangedMessage>(
        &receiver, [&](const AttendanceChangedMessage& m) { told << m.Attendance.id; });
    {
        auto page = LoadedPage();
        const QList<BaseChecklistItemViewModel*> entries = *page->Checklists()->first()->List()->Items();
        ASSERT_EQ(entries.size(), 3);
        for (BaseChecklistItemViewModel* entry : entries) {
            const auto* attendance = qobject_cast<AttendanceListItemViewModel*>(entry);
            // Chooses the rows by record id, so the test does not rely on the order in which the
            // card shows them.
            if (attendance->Attendance().id != unticked.id) {
                entry->CheckCommand()->execute();
            }
        }
        EXPECT_EQ(page->Checklists()->first()->List()->DisplayCompletedText(), u"2/3"_s);
        // Nothing is stored by a tick alone.
        EXPECT_EQ(StatusOf(absent), AttendanceStatusEnum::Missing);
        // Starts the storing without handing back anything to wait for, and the page is destroyed
        // right afterwards. The work has to finish without it, so the test waits for the two
        // messages instead.
        page->saveChanges();
    }
    ASSERT_TRUE(WaitUntil([&] { return told.size() == 2; }));

    EXPECT_EQ(StatusOf(absent), AttendanceStatusEnum::Excused);
    EXPECT_EQ(StatusOf(late), AttendanceStatusEnum::ExcusedLate);
    EXPECT_EQ(StatusOf(unticked), AttendanceStatusEnum::Late);
}

// No explicit save takes place here: the reload itself has to store the ticks first. The other way
// round, the new cards would be read from the old status and the tick would be lost with its card.
TEST_F(ChecklistsPage, TickedExcusalsAreStoredBeforeAReloadReplacesTheCards)
{
    const Appointment lesson = AddLesson(DateTime(2024, 3, 15), 8, 0, 8, 45);
    const Attendance absent = Noteworthy(annaIn, lesson, AttendanceStatusEnum::Missing);
    auto page = LoadedPage();
    page->Checklists()->first()->List()->Items()->first()->CheckCommand()->execute();

    WaitFor(page->Load(true));

    EXPECT_EQ(StatusOf(absent), AttendanceStatusEnum::Excused);
    // Excused now, the lesson has no card any more.
    EXPECT_FALSE(page->HasChecklists());
}

TEST_F(ChecklistsPage, AddsAGeneralTodoListThroughItsDialog)
{
    auto page = LoadedPage();
    page->AddTodoListCommand()->execute();
    ASSERT_EQ(checklistDialogs.shown.size(), 1u);
    EXPECT_EQ(checklistDialogs.shown.back().templateName, u"AddTodoListDialogTemplate"_s);
    // While the to-do dialog is open, the command for the other dialog is blocked too, so only one
    // creation dialog can be up at a time. It is released again once the dialog is done, as the
    // last line of the test checks.
    EXPECT_FALSE(page->AddChecklistCommand()->canExecute());
    auto* dialog = qobject_cast<AddTodoListViewModel*>(checklistDialogs.shown.back().dataContext);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->SelectedCourse()->DisplayTitle(), u"General todo"_s);
    dialog->SetTitle(u"Shopping"_s);
    dialog->SetTodos(u"Chalk\nPaper\nTape"_s);

    // Saves the way a user would, through the primary button. The page learns of the new list by
    // message, so the dispatcher runs next, and the wait also asks for a card in case no load has
    // started yet.
    ASSERT_TRUE(checklistDialogs.PressPrimary());
    dispatcher.RunAll();
    ASSERT_TRUE(WaitUntil([&] { return page->RunningLoads() == 0 && page->HasChecklists(); }));

    const Checklist list = LastList();
    EXPECT_FALSE(list.courseFK);
    // No date was chosen in the dialog, so the list gets the current day of the test clock, Monday
    // 18 March, without a time.
    EXPECT_EQ(list.dueDate, DateTime(2024, 3, 18));
    EXPECT_EQ(EntriesOf(list).size(), 3);
    EXPECT_EQ(SubTitles(*page), (QStringList{u"Shopping"_s}));
    EXPECT_TRUE(page->AddChecklistCommand()->canExecute());
}

// ---- Lists and entries ----

class ChecklistLists : public ChecklistTest
{
protected:
    // Builds a list view model for a record and returns it with its entries loaded, so that a test
    // may dereference Items() straight away. The record passed in has to belong to the fixture's
    // course, since that course goes into Init.
    template <typename List>
    std::unique_ptr<List> Loaded(const Checklist& record)
    {
        auto list = std::make_unique<List>(Services());
        list->Init(record, course);
        WaitFor(list->DispatchLoadItems());
        return list;
    }
};

// A view reads the entries through a binding: the first read starts the load and returns, and the
// entries are announced later, never inside that read (which QML reports as a binding loop).
TEST_F(ChecklistLists, TheFirstReadStartsTheLoadAndAnnouncesTheEntriesOnlyAfterIt)
{
    const Checklist record = AddStudentChecklist(u"Trip"_s, DateTime(2024, 3, 20));
    ChecklistViewModel list(Services());
    list.Init(record, course);
    QSignalSpy announced(&list, &BaseChecklistViewModel::itemsChanged);
    // An empty optional means not loaded yet, which differs from a list without entries. This call
    // is the read that starts the load.
    EXPECT_FALSE(list.Items().has_value());
    EXPECT_EQ(announced.count(), 0);
    // QSignalSpy::wait runs the event loop and returns true only for a signal that arrives from
    // now on. An announcement made inside the read would already have been counted above, and this
    // wait would then time out.
    EXPECT_TRUE(announced.wait(5000));
    ASSERT_TRUE(list.Items().has_value());
    EXPECT_EQ(list.Items()->size(), 3);
}

// Records kept for later are made into entries by the view's first read, which returns them at once
// and announces nothing inside that read (which QML reports as a binding loop).
TEST_F(ChecklistLists, KeptRecordsBecomeEntriesAtTheFirstReadWithoutALoad)
{
    const Checklist record = AddStudentChecklist(u"Trip"_s, DateTime(2024, 3, 20));
    ChecklistViewModel list(Services());
    list.Init(record, course);
    ChecklistItemsData kept;
    kept.Entries = data->GetChecklistEntriesAndStudents(record);
    // Hands over records that were already read, so the list can count them as 0/3 while
    // HasItems() is still false. No entry view model exists until the first read of Items().
    list.KeepItemsToMake(kept);
    QSignalSpy announced(&list, &BaseChecklistViewModel::itemsChanged);
    EXPECT_EQ(list.DisplayCompletedText(), u"0/3"_s);
    EXPECT_FALSE(list.HasItems());

    ASSERT_TRUE(list.Items().has_value());
    EXPECT_EQ(list.Items()->size(), 3);
    // The records are used up by the first read. Keeping them would allow a second set of entries
    // to be made from the same data.
    EXPECT_FALSE(list.HasItemsToMake());
    // Gives a late announcement the chance to arrive. Without it, the count of 0 on the next line
    // would only prove that nothing was announced synchronously.
    Settle();
    EXPECT_EQ(announced.count(), 0);
    EXPECT_EQ(list.DisplayCompletedText(), u"0/3"_s);
}

TEST_F(ChecklistLists, ATapTicksStoresAndCountsAndWithDoneHiddenTheEntryLeaves)
{
    const Checklist record = AddStudentChecklist(u"Trip"_s, DateTime(2024, 3, 20));
    // Set before the list is loaded. A done entry is then hidden through Show(), yet it stays in
    // the list and in the count, so the text reads 1/3 and not 0/2.
    settings.m_HideDoneChecklistEntries = true;
    auto list = Loaded<ChecklistViewModel>(record);
    const QList<BaseChecklistItemViewModel*> entries = *list->Items();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.at(0)->DisplayTitle(), u"Anna Berg"_s);
    QSignalSpy counted(list.get(), &BaseChecklistViewModel::displayCompletedTextChanged);
    QSignalSpy shown(entries.at(1), &BaseChecklistItemViewModel::isCheckedChanged);

    entries.at(1)->CheckCommand()->execute();
    Settle();

    EXPECT_EQ(list->DisplayCompletedText(), u"1/3"_s);
    EXPECT_EQ(counted.count(), 1);
    EXPECT_FALSE(entries.at(1)->Show());
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(entries.at(0)->Show());
    // Reads the entries from the database again, so the check covers what was stored and not only
    // what the view model shows.
    const QList<ChecklistEntry> stored = EntriesOf(record);
    EXPECT_EQ(
        std::count_if(stored.begin(), stored.end(), [](const ChecklistEntry& e) { return e.completed; }), 1);
}

TEST_F(ChecklistLists, AFailedTickIsShownAndTheEntryShowsWhatIsStored)
{
    auto list = Loaded<ChecklistViewModel>(AddStudentChecklist(u"Trip"_s, DateTime(2024, 3, 20)));
    BaseChecklistItemViewModel* entry = list->Items()->first();
    // Set after loading, so that the failure hits the write of the tick and not an earlier
    // operation on the store.
    store->failNext = true;

    entry->CheckCommand()->execute();
    ASSERT_TRUE(WaitUntil([&] { return !outside.calls.isEmpty(); }));

    // The tick is taken back once storing fails, so the entry and the count agree with the
    // database again. The wait above is needed because the error is reported only after the
    // attempt.
    EXPECT_FALSE(entry->IsChecked());
    EXPECT_EQ(list->DisplayCompletedText(), u"0/3"_s);
    EXPECT_TRUE(outside.calls.last().contains(u"could not be saved: database is locked"_s));
}

// Both kinds of entry are ticked while one receiver listens. The single id expected is that of the
// to-do list, so the message carries the list's id rather than the entry's, and the student entry
// adds nothing.
TEST_F(ChecklistLists, TogglingATodoTellsItsListAndAStudentEntryTellsNothing)
{
    auto todos =
        Loaded<TodoListViewModel>(AddTodos(course.id, u"Exam"_s, DateTime(2024, 3, 20), u"Print\nPack"_s));
    auto students = Loaded<ChecklistViewModel>(AddStudentChecklist(u"Trip"_s, DateTime(2024, 3, 20)));
    QList<int> told;
    QObject receiver;
    messenger.Register<ChecklistItemChangedMessage>(
        &receiver, [&](const ChecklistItemChangedMessage& m) { told << m.Id; });

    students->Items()->first()->CheckCommand()->execute();
    todos->Items()->first()->CheckCommand()->execute();
    Settle();

    EXPECT_EQ(told, (QList<int>{todos->ChecklistId()}));
    EXPECT_EQ(todos->Items()->first()->DisplayTitle(), u"Print"_s);
}

TEST_F(ChecklistLists, AnAttendanceListHasNoMenuAndCannotBeEdited)
{
    AttendanceListViewModel list(Services());
    EXPECT_TRUE(list.MenuItems().isEmpty());
    EXPECT_FALSE(list.ShowEditChecklistFlyoutCommand()->canExecute());
    EXPECT_FALSE(list.ShowDeleteChecklistFlyoutCommand()->canExecute());
    // A try block rather than EXPECT_THROW, because the text of the error is compared as well.
    // FAIL ends the test if the command runs through without throwing.
    try {
        WaitFor(list.ShowEditChecklistFlyoutCommandExecute());
        FAIL() << "editing an attendance list ran";
    } catch (const NotSupportedError& error) {
        EXPECT_STREQ(error.what(), "ShowEditChecklistFlyoutCommandis not possible for attendance lists");
    }
}

TEST_F(ChecklistLists, EditsARemarkAndRemovesAnEntry)
{
    const Checklist record = AddStudentChecklist(u"Trip"_s, DateTime(2024, 3, 20));
    auto list = Loaded<ChecklistViewModel>(record);
    EXPECT_EQ(list->MenuItems().size(), 4);
    BaseChecklistItemViewModel* anna = list->Items()->first();
    // Queues the reply for the next text dialog: 1 confirms it, followed by the text entered. It
    // has to be queued before the command runs, as a text dialog that finds no reply counts as
    // cancelled.
    checklistDialogs.answers.push_back({1, u"paid 5 EUR"_s});

    WaitFor(anna->EditCommandExecute());
    EXPECT_EQ(anna->DisplaySubTitle(), u"paid 5 EUR"_s);

    QList<int> changed;
    QObject receiver;
    // Registered only after the remark was edited, so the list holds nothing but the message sent
    // by the removal.
    messenger.Register<ChecklistChangedMessage>(&receiver,
                                                [&](const ChecklistChangedMessage& m) { changed << m.Id; });
    WaitFor(anna->RemoveCommandExecute());

    EXPECT_EQ(changed, (QList<int>{record.id}));
    EXPECT_EQ(list->Items()->size(), 2);
    EXPECT_EQ(EntriesOf(record).size(), 2);
}

TEST_F(ChecklistLists, DeletesAListOnlyWhenConfirmed)
{
    const Checklist record = AddStudentChecklist(u"Trip"_s, DateTime(2024, 3, 20));
    auto list = Loaded<ChecklistViewModel>(record);
    QList<int> deleted;
    QObject receiver;
    messenger.Register<ChecklistDeletedMessage>(&receiver,
                                                [&](const ChecklistDeletedMessage& m) { deleted << m.Id; });

    // Answer 2 declines the question and 1 confirms it. The declined round comes first and has to
    // leave the record in place, which also makes sure that the single deleted message stems from
    // the second round.
    checklistDialogs.confirmationAnswer = 2;
    WaitFor(list->ShowDeleteChecklistFlyoutCommandExecute());
    EXPECT_EQ(data->GetChecklists(Checklist::ChecklistType()).size(), 1);

    checklistDialogs.confirmationAnswer = 1;
    WaitFor(list->ShowDeleteChecklistFlyoutCommandExecute());
    EXPECT_EQ(checklistDialogs.confirmations.last(),
              u"Delete checklist | The checklist \"Trip\" will be deleted permanently."_s);
    EXPECT_TRUE(data->GetChecklists(Checklist::ChecklistType()).isEmpty());
    EXPECT_EQ(deleted, (QList<int>{record.id}));
}

TEST_F(ChecklistLists, EditingTodosKeepsTheTickOfAnUnchangedLine)
{
    const Checklist record = AddTodos(course.id, u"Exam"_s, DateTime(2024, 3, 20), u"Print\nPack"_s);
    auto list = Loaded<TodoListViewModel>(record);
    list->Items()->first()->CheckCommand()->execute();
    Settle();
    checklistDialogs.answers.push_back({1, u"Print\nPack\nBoard"_s});

    WaitFor(list->ShowEditChecklistFlyoutCommandExecute());

    // The dialog opens with the current lines joined by a carriage return and line feed, while the
    // reply above uses plain line feeds. Both line endings must therefore split into the same
    // to-dos, or the ticked line would not be recognised.
    EXPECT_EQ(checklistDialogs.texts.last(), u"Edit todos | Print\r\nPack"_s);
    QList<ChecklistEntry> stored = EntriesOf(record);
    ASSERT_EQ(stored.size(), 3);
    // Ids grow with insertion, so sorting by them gives Print, Pack, Board whatever order the
    // query returns. The tick on Print surviving shows that unchanged lines keep their record
    // instead of being written anew.
    std::sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    EXPECT_TRUE(stored.at(0).completed);
    EXPECT_FALSE(stored.at(1).completed);
    EXPECT_EQ(stored.at(2).remark, u"Board"_s);
    // Saved without a due date change: the list keeps its day.
    EXPECT_EQ(LastList().dueDate, DateTime(2024, 3, 20));
}

// The lesson id passed to AddTodos is what makes the difference: a list tied to a lesson takes its
// titles from the lesson and the course. An empty edit title therefore does not stop it from being
// saved.
TEST_F(ChecklistLists, ALessonsListSavesWithAnEmptyTitleAStudentChecklistDoesNot)
{
    const Appointment lesson = AddLesson(DateTime(2024, 3, 19), 8, 0, 8, 45);
    auto preparations = Loaded<TodoListViewModel>(
        AddTodos(course.id, u"Preparations"_s, lesson.firstDay, u"Chalk"_s, lesson.id));
    auto students = Loaded<ChecklistViewModel>(AddStudentChecklist(u"Trip"_s, DateTime(2024, 3, 20)));
    preparations->SetEditTitle(QString());
    students->SetEditTitle(QString());
    EXPECT_TRUE(preparations->SaveChecklistCommand()->canExecute());
    EXPECT_FALSE(students->SaveChecklistCommand()->canExecute());
    // Built from the lesson's date and the course. The edit title was emptied above without being
    // saved, and the displayed titles do not follow it.
    EXPECT_EQ(preparations->DisplayTitle(), u"Tue, Mar 19, 2024 Maths 7a"_s);
    EXPECT_EQ(preparations->DisplaySubTitle(), u"Preparations: Maths 7a"_s);
}

// A list renamed to blanks is refused as a list renamed to nothing; a lesson's list needs no title.
TEST_F(ChecklistLists, ARenameToBlanksIsRefusedAsAnEmptyOne)
{
    const Appointment lesson = AddLesson(DateTime(2024, 3, 19), 8, 0, 8, 45);
    auto preparations = Loaded<TodoListViewModel>(
        AddTodos(course.id, u"Preparations"_s, lesson.firstDay, u"Chalk"_s, lesson.id));
    auto todos = Loaded<TodoListViewModel>(AddTodos(course.id, u"Exam"_s, DateTime(2024, 3, 21), u"Print"_s));
    auto students = Loaded<ChecklistViewModel>(AddStudentChecklist(u"Trip"_s, DateTime(2024, 3, 20)));
    // The three lists have different types, and a braced list in a range-based for needs one
    // common element type, hence the casts to the shared base class.
    for (CoreCheckListViewModel* list : {static_cast<CoreCheckListViewModel*>(preparations.get()),
                                         static_cast<CoreCheckListViewModel*>(todos.get()),
                                         static_cast<CoreCheckListViewModel*>(students.get())}) {
        list->SetEditTitle(u"  \t"_s);
    }
    EXPECT_TRUE(preparations->SaveChecklistCommand()->canExecute());
    EXPECT_FALSE(todos->SaveChecklistCommand()->canExecute());
    EXPECT_FALSE(students->SaveChecklistCommand()->canExecute());
}

// ---- Creation dialogs ----

class ChecklistDialogsTest : public ChecklistTest
{};

// One row of the table of save rules: which dialog to open, what to fill in, and whether saving
// should then be possible.
struct CanSaveCase
{
    const char* name;
    int kind; // 0 checklist, 1 to-do list, 2 preparations
    bool withCourse;
    const char* title;
    // Used only by the dialogs that take to-dos. It stays empty in the rows for the student
    // checklist.
    const char* todos;
    bool expected;
};

void PrintTo(const CanSaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class CanSave : public ChecklistTest, public ::testing::WithParamInterface<CanSaveCase>
{};

TEST_P(CanSave, FollowsTheRulesOfEachDialog)
{
    const CanSaveCase& c = GetParam();
    std::unique_ptr<AddCoreChecklistViewModel> dialog;
    if (c.kind == 0) {
        dialog = std::make_unique<AddChecklistViewModel>(Services());
    } else if (c.kind == 1) {
        dialog = std::make_unique<AddTodoListViewModel>(Services());
    } else {
        dialog = std::make_unique<AddPreparationListViewModel>(Services());
    }
    // A new dialog already has a course selected, otherwise the complete checklist could not be
    // saved without choosing one. The rows without a course have to clear that selection
    // explicitly.
    if (!c.withCourse) {
        dialog->SetSelectedCourse(nullptr);
    }
    dialog->SetTitle(QString::fromUtf8(c.title));
    // The cast yields null for the student checklist, which has no to-dos. The preparations dialog
    // has to pass it as well, since its two rows expect different results depending on the text
    // set here.
    if (auto* todo = qobject_cast<AddTodoListViewModel*>(dialog.get())) {
        todo->SetTodos(QString::fromUtf8(c.todos));
    }
    EXPECT_EQ(dialog->SaveCommand()->canExecute(), c.expected);
}

// Each refused row leaves out or blanks one requirement, so a failure points to one rule. A
// student checklist needs a title and a course, a to-do list needs a title and to-dos, and
// preparations need only to-dos. A title of spaces and tabs counts as none.
INSTANTIATE_TEST_SUITE_P(
    Checklists, CanSave,
    ::testing::Values(CanSaveCase{"ChecklistComplete", 0, true, "Trip", "", true},
                      CanSaveCase{"ChecklistWithoutTitle", 0, true, "", "", false},
                      CanSaveCase{"ChecklistTitleOfBlanks", 0, true, " \t ", "", false},
                      CanSaveCase{"ChecklistWithoutCourse", 0, false, "Trip", "", false},
                      CanSaveCase{"TodoComplete", 1, true, "Exam", "Print", true},
                      CanSaveCase{"TodoWithoutTodos", 1, true, "Exam", "", false},
                      CanSaveCase{"TodoWithoutTitle", 1, true, "", "Print", false},
                      CanSaveCase{"TodoTitleOfBlanks", 1, true, "   ", "Print", false},
                      CanSaveCase{"PreparationsNeedOnlyTodos", 2, false, "", "Print", true},
                      CanSaveCase{"PreparationsWithoutTodos", 2, true, "x", "", false}),
    [](const ::testing::TestParamInfo<CanSaveCase>& info) { return std::string(info.param.name); });

// Saving creates the list and one entry for each of the three students of the course. The time of
// 15:30 is cut off as soon as the date is set, not only on saving, so the dialog and the record
// show the same day.
TEST_F(ChecklistDialogsTest, AChecklistGetsAnEntryPerStudentAndADateWithoutTime)
{
    AddChecklistViewModel dialog(Services());
    dialog.SetShowCourseSelection(true);
    // Index 0 is already the real course here, as the course id checked below shows. The page's
    // own course choice differs, because it starts with an entry for all courses.
    dialog.SetSelectedCourseIndex(0);
    dialog.SetTitle(u"Trip"_s);
    dialog.SetSelectedDate(DateTime(2024, 3, 22, 15, 30, 0));
    EXPECT_EQ(dialog.SelectedDate(), DateTime(2024, 3, 22));

    WaitFor(dialog.SaveCommandExecute());

    const Checklist list = LastList();
    EXPECT_EQ(list.courseFK, course.id);
    EXPECT_EQ(list.dueDate, DateTime(2024, 3, 22));
    EXPECT_EQ(EntriesOf(list).size(), 3);
}

TEST_F(ChecklistDialogsTest, WithoutCoursesTheTodoDialogOffersNothingAndCannotSave)
{
    // The course is deleted before the dialog is built, so the dialog finds none. Title and to-dos
    // are filled in below, which leaves the absence of courses as the only reason to refuse
    // saving.
    data->DeleteObject(course);
    AddTodoListViewModel dialog(Services());
    dialog.Init(std::nullopt, std::nullopt);
    dialog.SetTitle(u"Shopping"_s);
    dialog.SetTodos(u"Chalk"_s);
    EXPECT_TRUE(dialog.Courses().isEmpty());
    EXPECT_FALSE(dialog.SaveCommand()->canExecute());
}

// ---- The lesson's preparations ----

class PreparationsTab : public ChecklistTest
{
protected:
    // The base class goes first, because the lessons are added to the course and database that it
    // sets up.
    void SetUp() override
    {
        ChecklistTest::SetUp();
        lesson = AddLesson(DateTime(2024, 3, 19), 8, 0, 8, 45);
        nextLesson = AddLesson(DateTime(2024, 3, 26), 8, 0, 8, 45);
    }

    // Returns a tab that has finished loading for the given lesson. Course and lesson are assigned
    // before the load, which reads by them. The dialog factory captures the fixture, so a tab must
    // not outlive its test.
    std::unique_ptr<CourseAppointmentPreparationsViewModel> Loaded(const Appointment& shown)
    {
        auto tab = std::make_unique<CourseAppointmentPreparationsViewModel>(PreparationsServices{
            Services(), [this] { return std::make_unique<AddPreparationListViewModel>(Services()); }});
        tab->Course = course;
        tab->SetAppointment(shown);
        WaitFor(tab->LoadAsync());
        return tab;
    }

    Appointment lesson;
    Appointment nextLesson;
};

TEST_F(PreparationsTab, ThreeLinesMakeOneListOfThreeEntriesAndCancelMakesNone)
{
    auto tab = Loaded(lesson);
    EXPECT_TRUE(tab->IsLoadedHasNoItems());

    // No reply is queued yet, so this dialog counts as cancelled and must leave no list behind.
    // The same command then runs again with a reply, which shows that cancelling does not block
    // it.
    WaitFor(tab->ShowAddTodosCommand()->ExecuteAsync());
    EXPECT_TRUE(data->GetChecklists(Checklist::TodoType()).isEmpty());

    checklistDialogs.answers.push_back({1, u"Print sheets\nPack exams\nClean board"_s});
    WaitFor(tab->ShowAddTodosCommand()->ExecuteAsync());

    // The part after the bar is the text the dialog opens with, and it is empty because the lesson
    // has no preparations yet.
    EXPECT_EQ(checklistDialogs.texts.first(), u"Enter preparations | "_s);
    const QList<Checklist> lists = data->GetChecklists(Checklist::TodoType());
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists.first().title, u"Preparations"_s);
    EXPECT_EQ(lists.first().appointmentFK, lesson.id);
    ASSERT_NE(tab->TodoList(), nullptr);
    EXPECT_TRUE(tab->IsLoadedHasItems());
    // The tab holds the list, but its entries are loaded separately. Waiting for them here makes
    // it valid to dereference Items() on the next line.
    WaitFor(tab->TodoList()->DispatchLoadItems());
    EXPECT_EQ(tab->TodoList()->Items()->size(), 3);
}

TEST_F(PreparationsTab, TheTitleFollowsTheLanguageAndEmptyTextMakesNoList)
{
    // Set before the tab is built and the list is made, because the title is stored in the record
    // in the language in use at that time.
    LocalizedStrings::SetLanguage(u"de"_s);
    auto tab = Loaded(lesson);
    // Confirmed with blanks only, unlike a cancelled dialog. It still must not create a list, as
    // there would be no entry to put into it.
    checklistDialogs.answers.push_back({1, u"  "_s});
    WaitFor(tab->ShowAddTodosCommand()->ExecuteAsync());
    EXPECT_TRUE(data->GetChecklists(Checklist::TodoType()).isEmpty());

    checklistDialogs.answers.push_back({1, u"Kreide"_s});
    WaitFor(tab->ShowAddTodosCommand()->ExecuteAsync());
    EXPECT_EQ(data->GetChecklists(Checklist::TodoType()).first().title, u"Vorbereitungen"_s);
}

TEST_F(PreparationsTab, ADoublePressOpensOneDialog)
{
    auto tab = Loaded(lesson);
    // Keeps the first dialog open, so the second press really comes while the command is still
    // running. A dialog answered at once would let the two presses run one after the other.
    checklistDialogs.holdTextDialogs = true;
    Command* command = tab->ShowAddTodosCommand();
    command->execute();
    command->execute();
    Settle();
    EXPECT_EQ(checklistDialogs.texts.size(), 1);
    // Closes the held dialog without confirming it. The command has to become available again
    // afterwards, or a cancelled dialog would block the button for good.
    checklistDialogs.Finish(2);
    Settle();
    EXPECT_TRUE(command->canExecute());
}

TEST_F(PreparationsTab, FreeTextIsStoredWhenLeftAndEmptiedItShowsTheTodoArea)
{
    lesson.preparations = u"Bring the globe"_s;
    data->UpdateObject(lesson);
    auto tab = Loaded(lesson);
    EXPECT_TRUE(tab->HasOldTodos());
    // The store notes each write, and the number is taken after the setup and the load so that
    // only later writes count.
    const qsizetype before = store->types.size();

    tab->SetPreparations(u"Bring the"_s);
    tab->SetPreparations(QString());
    // Still true although the text is empty by now: the switch to the to-do area happens on
    // saving. Changing it while typing would take the text field away as soon as the last
    // character is deleted.
    EXPECT_TRUE(tab->HasOldTodos());
    EXPECT_EQ(store->types.size(), before);

    WaitFor(tab->SavePreparations());
    // Two changes of the text lead to a single write, made when the text is saved.
    EXPECT_EQ(store->types.size(), before + 1);
    EXPECT_FALSE(tab->HasOldTodos());
    // The stored text is optional, and value_or lets a missing text and an empty one pass alike.
    EXPECT_EQ(data->GetAppointment(lesson.id)->preparations.value_or(QString()), QString());
}

TEST_F(PreparationsTab, AnotherLessonReloadsAndTheSameOneDoesNot)
{
    AddTodos(course.id, u"Preparations"_s, nextLesson.firstDay, u"Chalk"_s, nextLesson.id);
    auto tab = Loaded(lesson);
    EXPECT_EQ(tab->TodoList(), nullptr);
    // Each reload switches the loading state, so a count of 0 after choosing the same lesson
    // proves that no reload was started.
    QSignalSpy reloads(tab.get(), &FacetteItemViewModel::isLoadingChanged);

    tab->UpdateSelectedItem(QVariant::fromValue(lesson));
    Settle();
    EXPECT_EQ(reloads.count(), 0);

    tab->UpdateSelectedItem(QVariant::fromValue(nextLesson));
    ASSERT_TRUE(WaitUntil([&] { return tab->TodoList() != nullptr && !tab->IsLoading(); }));
    EXPECT_TRUE(tab->IsLoadedHasItems());

    // A lesson chosen while a reload runs is the one that reload ends on. The workers are held,
    // so that the reload cannot end before the other lesson is chosen.
    tab->UpdateSelectedItem(QVariant::fromValue(lesson));
    ASSERT_TRUE(WaitUntil([&] { return tab->TodoList() == nullptr && tab->IsLoaded(); }));
    QThreadPool* workers = QThreadPool::globalInstance();
    // One blocking job per thread fills the pool, so the work of the reload has to queue behind
    // them. With 8 threads, 8 jobs wait for one permit each and release(8) lets them all go.
    const int count = workers->maxThreadCount();
    // Shared: a held worker may only start after the test is over.
    const auto gate = std::make_shared<QSemaphore>();
    for (int i = 0; i < count; ++i) {
        workers->start([gate] { gate->acquire(); });
    }
    // Runs up to its first wait for a worker and then stays suspended, as the pool is full. The
    // task is kept so that it can be awaited after the other lesson has been chosen.
    QCoro::Task<void> reloading = tab->UpdateAsync();
    tab->UpdateSelectedItem(QVariant::fromValue(nextLesson));
    // Has to come before the wait below: as long as the workers are held, the reload cannot finish
    // and the wait could not succeed.
    gate->release(count);
    WaitFor(std::move(reloading));
    // The reload began for the lesson without a list, so a list found here can only come from the
    // lesson chosen in the meantime.
    ASSERT_NE(tab->TodoList(), nullptr);
    EXPECT_TRUE(tab->IsLoadedHasItems());

    // Deleting the list through its own button brings the hint back.
    WaitFor(tab->TodoList()->ShowDeleteChecklistFlyoutCommandExecute());
    ASSERT_TRUE(WaitUntil([&] { return tab->TodoList() == nullptr && tab->IsLoaded(); }));
    EXPECT_TRUE(tab->IsLoadedHasNoItems());
}

} // namespace
} // namespace vellora::test
