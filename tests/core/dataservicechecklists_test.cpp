/*
 * Exercises checklists, to-do lists and seating plans, three kinds of list that share the
 * checklist and entry tables. A test changes data through Apply and then reads the outcome from
 * the in-memory tables or from the service's own queries. Entries of a student checklist carry a
 * student, to-do entries carry their text in the remark, and seating plan entries carry a student
 * and the seat as JSON. The course, students, memberships and rule come from the base fixture.
 */
#include "lessonsfixture.h"

#include "core/requirerow.h"
#include "models/recordjson.h"

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

class ChecklistsTest : public test::LessonsFixture
{
protected:
    // Filters the in-memory entry table and keeps its order. The tests index into the result, so
    // they also check that entries stay in the order in which they were written.
    QList<ChecklistEntry> Entries(int checklistId) const
    {
        QList<ChecklistEntry> entries;
        for (const ChecklistEntry& entry : *Tables().checklistEntries.Get()) {
            if (entry.checklistFK == checklistId) {
                entries << entry;
            }
        }
        return entries;
    }
    // The -1 stands in place of a lesson id, so the list hangs on the course alone and keeps the
    // due date given here.
    Checklist AddTodos(const QString& todos)
    {
        return Apply([&](DataService& s) {
            return s.AddTodoList(course.id, -1, u"Todo"_s, DateTime(2026, 3, 4), todos);
        });
    }
    // The member is an index into the fixture's memberships, not a database id. Column and row are
    // optional so that a seat without a full place can be built.
    Seat SeatOf(int member, std::optional<int> column, std::optional<int> row)
    {
        Seat seat;
        seat.courseMembershipFK = memberships[member].id;
        seat.column = column;
        seat.row = row;
        return seat;
    }
};

TEST_F(ChecklistsTest, ANewChecklistHasOneUntickedEntryPerStudentAndAddingStudentsTwiceAddsNone)
{
    const Checklist list =
        Apply([&](DataService& s) { return s.AddChecklist(course.id, u"Forms"_s, DateTime(2026, 3, 9)); });
    ASSERT_EQ(Entries(list.id).size(), 3);
    for (const ChecklistEntry& entry : Entries(list.id)) {
        EXPECT_FALSE(entry.completed);
        EXPECT_FALSE(entry.remark);
    }
    Student newcomer;
    newcomer.firstName = u"Linus"_s;
    newcomer.lastName = u"Test"_s;
    // The student is inserted before the id list is built, because the new id goes into that list.
    service->InsertObject(newcomer);
    // One student who already has an entry and one newcomer named twice: of three ids just one is
    // new, so 3 entries become 4, and the second identical call leaves it at 4.
    const QList<int> ids{students[0].id, newcomer.id, newcomer.id};
    Apply([&](DataService& s) { s.AddStudentsToChecklist(list.id, ids); });
    Apply([&](DataService& s) { s.AddStudentsToChecklist(list.id, ids); });
    EXPECT_EQ(Entries(list.id).size(), 4);
}

TEST_F(ChecklistsTest, TodoTextsBecomeLinesAndComeBackJoined)
{
    const struct
    {
        const char* name;
        QString todos;
        int entries;
        QString joined;
    } cases[] = {
        {"empty line between", u"A\r\n\r\nB"_s, 2, u"A\r\nB"_s},
        {"bare line feeds", u"A\nB\nC"_s, 3, u"A\r\nB\r\nC"_s},
        {"nothing", u""_s, 0, u""_s},
    };
    // An empty line gives no entry, and lines are joined with CR LF whatever separated them:
    // "A\nB\nC" becomes three entries and comes back as "A\r\nB\r\nC".
    for (const auto& c : cases) {
        const Checklist list = AddTodos(c.todos);
        EXPECT_EQ(Entries(list.id).size(), c.entries) << c.name;
        EXPECT_EQ(service->GetTodos(list), c.joined) << c.name;
        EXPECT_EQ(list.dueDate, DateTime(2026, 3, 4)) << c.name;
    }
}

TEST_F(ChecklistsTest, EditedTodosKeepTheTickOfUnchangedLinesOnly)
{
    const Checklist list = AddTodos(u"A\r\nB"_s);
    // The second entry, "B", is ticked. In the new text it moves to the first place, so its tick
    // can survive only by matching the text, not the position or the id.
    const int ticked = Entries(list.id)[1].id;
    Apply([&](DataService& s) { s.CheckChecklistEntry(ticked, true); });
    Apply([&](DataService& s) { s.SetTodos(list.id, u"B\r\nC"_s); });
    const QList<ChecklistEntry> entries = Entries(list.id);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].remark, u"B"_s);
    EXPECT_TRUE(entries[0].completed);
    EXPECT_EQ(entries[1].remark, u"C"_s);
    EXPECT_FALSE(entries[1].completed);
    EXPECT_NE(entries[0].id, ticked) << "the entries are written anew";
}

TEST_F(ChecklistsTest, APreparationListMustFallOnItsLessonsDay)
{
    const Appointment lesson = AddLesson(rule, DateTime(2026, 3, 4));
    const Checklist list = Apply([&](DataService& s) {
        return s.AddTodoList(course.id, lesson.id, u"Prepare"_s, DateTime(2026, 3, 4), u"Copies"_s);
    });
    EXPECT_EQ(list.appointmentFK, lesson.id);
    EXPECT_FALSE(list.dueDate) << "it takes its date from the lesson";
    EXPECT_EQ(service->GetTodoList(lesson)->id, list.id);
    try {
        // The lesson is on 4 March and the due date on 5 March, so the call must throw before it
        // leaves a list behind; the count of one after the catch checks that.
        Apply([&](DataService& s) {
            s.AddTodoList(course.id, lesson.id, u"Late"_s, DateTime(2026, 3, 5), u"X"_s);
        });
        FAIL() << "a due date on another day is refused";
    } catch (const NotSupportedError& error) {
        EXPECT_EQ(error.Message(), u"Stichtag muss mit Termin übereinstimmen"_s);
    }
    EXPECT_EQ(service->GetChecklists(u"todo"_s).size(), 1);
}

TEST_F(ChecklistsTest, ChangingAndTickingWriteOnlyWhatChanged)
{
    const Checklist list =
        Apply([&](DataService& s) { return s.AddChecklist(course.id, u"Forms"_s, DateTime(2026, 3, 9)); });
    const Checklist renamed =
        Apply([&](DataService& s) { return s.ChangeChecklist(list.id, u"Trip"_s, std::nullopt); });
    EXPECT_EQ(renamed.title, u"Trip"_s);
    EXPECT_EQ(Tables().checklists.Get()->at(0).dueDate, DateTime(2026, 3, 9))
        << "no due date keeps the old one";

    const int entry = Entries(list.id)[0].id;
    Apply([&](DataService& s) { s.CheckChecklistEntry(entry, true); });
    // The transaction is opened by hand instead of through Apply, so that the pending operations
    // can be counted before the commit.
    service->BeginTransaction();
    service->CheckChecklistEntry(entry, true);
    EXPECT_EQ(service->PendingOperationCount(), 0) << "ticking a ticked entry writes nothing";
    service->Commit();
    const ChecklistEntry annotated =
        Apply([&](DataService& s) { return s.UpdateChecklistEntryRemark(entry, u"signed"_s); });
    EXPECT_EQ(annotated.remark, u"signed"_s);
    // No entry has the id 999, and ticking it must be an error rather than a silent no-op.
    EXPECT_THROW(Apply([&](DataService& s) { s.CheckChecklistEntry(999, true); }), RecordNotFoundError);
}

TEST_F(ChecklistsTest, EntriesWithoutStudentArePairedWithNone)
{
    const Checklist todo = AddTodos(u"A\r\nB"_s);
    const Checklist list =
        Apply([&](DataService& s) { return s.AddChecklist(course.id, u"Forms"_s, DateTime(2026, 3, 9)); });
    // A to-do item among student entries must not make the list unreadable.
    ChecklistEntry loose;
    // The student key stays unset, which makes this a to-do item inside a student checklist.
    loose.checklistFK = list.id;
    loose.remark = u"loose"_s;
    service->InsertObject(loose);

    const auto todoPairs = service->GetChecklistEntriesAndStudents(todo);
    ASSERT_EQ(todoPairs.size(), 2);
    EXPECT_FALSE(todoPairs[0].Student);
    const auto pairs = service->GetChecklistEntriesAndStudents(list);
    // Three students and the loose entry make four pairs. The loose one was inserted last, so it
    // stands at index 3 and has no student.
    ASSERT_EQ(pairs.size(), 4);
    EXPECT_EQ(pairs[0].Student->id, students[0].id);
    EXPECT_FALSE(pairs[3].Student);
}

TEST_F(ChecklistsTest, SavingASeatingPlanReplacesTheWholePlan)
{
    Apply([&](DataService& s) { s.UpdateSeatingPlan(course.id, {SeatOf(0, 0, 0), SeatOf(1, 1, 0)}); });
    const Checklist first = *service->GetSeatingPlanCheckklist(course);
    EXPECT_EQ(Entries(first.id).size(), 2);

    Seat gone;
    gone.courseMembershipFK = 999; // a membership removed since the editor opened
    gone.column = 3;
    gone.row = 3;
    Apply([&](DataService& s) {
        // Four seats are passed but three entries result, since the seat with membership 999 is
        // left out instead of failing the whole save.
        s.UpdateSeatingPlan(course.id, {SeatOf(0, 2, 1), SeatOf(1, 0, 1), SeatOf(2, 1, 1), gone});
    });
    const Checklist second = *service->GetSeatingPlanCheckklist(course);
    // A save writes a new checklist instead of changing the old one, so an id kept from before a
    // save no longer leads to the plan.
    EXPECT_NE(second.id, first.id);
    EXPECT_TRUE(Entries(first.id).isEmpty());
    ASSERT_EQ(Entries(second.id).size(), 3);
    // The remark is compared as exact text, so the order of the JSON keys and the id of 0 are part
    // of the stored format. The student key is filled from the membership.
    EXPECT_EQ(Entries(second.id)[0].remark,
              u"{\"courseMembershipFK\":%1,\"column\":2,\"row\":1,\"id\":0}"_s.arg(memberships[0].id));
    EXPECT_EQ(Entries(second.id)[0].studentFK, students[0].id);
    EXPECT_EQ(service->GetChecklists(u"checklist"_s).size(), 1) << "the plan is a checklist like any other";

    // Two saves in one batch still leave one plan.
    Apply([&](DataService& s) {
        s.UpdateSeatingPlan(course.id, {SeatOf(0, 0, 0)});
        // This save must replace the plan written just before it in the same transaction, when
        // nothing has been committed yet.
        s.UpdateSeatingPlan(course.id, {SeatOf(1, 0, 0)});
    });
    EXPECT_EQ(service->GetChecklists(u"checklist"_s).size(), 1);
    const QList<Seat> seats = service->LoadSeatingPlan(course);
    ASSERT_EQ(seats.size(), 1);
    EXPECT_EQ(seats[0].courseMembershipFK, memberships[1].id);
}

TEST_F(ChecklistsTest, LoadingAPlanSkipsTakenCellsAndSeatsWithoutAPlace)
{
    // A course without a saved plan gives an empty list, not an error.
    EXPECT_TRUE(service->LoadSeatingPlan(course).isEmpty());
    Apply([&](DataService& s) {
        // Members 0 and 1 share column 1, row 1, and the first one keeps the cell. Member 2 has a
        // row but no column. One seat of three is loaded.
        s.UpdateSeatingPlan(course.id, {SeatOf(0, 1, 1), SeatOf(1, 1, 1), SeatOf(2, std::nullopt, 0)});
    });
    const QList<Seat> seats = service->LoadSeatingPlan(course);
    ASSERT_EQ(seats.size(), 1);
    EXPECT_EQ(seats[0].courseMembershipFK, memberships[0].id);
}

} // namespace
