/*
 * Writes courses, lessons, attendances, students and contacts through the data service and checks
 * the lists it keeps in memory against the database. The common path is a batch between
 * BeginTransaction and Commit: the database has each write at once, the lists change at the
 * commit, and Rollback drops the batch. LastReloads then names the tables that were read again, so
 * an empty result means the lists were patched from the written objects. Many outcomes are settled
 * by loading a second MemoryTables over the same connection and comparing. The threaded and loop
 * tests add that a list once handed out keeps its rows.
 */
#include "contracts/iappointmentstore.h"
#include "contracts/iattendancestore.h"
#include "core/dataservice.h"
#include "storefixtures.h"
#include "storetestsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// A started store with one course of two students and one lesson.
class MemoryTablesTest : public test::CourseStoreTest
{
protected:
    // A fatal assertion inside StartWithCourse leaves only that function. The wrapper makes SetUp
    // return too, and GoogleTest then skips the test body, which indexes the memberships and
    // students filled here.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartWithCourse({"Ada", "Alan"})); }

    // The number is an index into the fixture's memberships, 0 or 1 with two students, and not a
    // database id; it is not range-checked. Nothing is written here: the row gets its id when the
    // caller inserts it.
    Attendance NewAttendance(int membership, const QString& status = u"late"_s)
    {
        Attendance attendance;
        attendance.appointmentFK = lesson.id;
        attendance.coursemembershipFK = memberships[membership].id;
        attendance.attendancestatusFK = status;
        return attendance;
    }

    // Memory equals a fresh read of the database.
    void ExpectMemoryEqualsDatabase()
    {
        // The second set of tables is filled by a full load over the service's own connection, so
        // the service's lists stay untouched while they are checked. Where a list is a QList,
        // equality covers the order of the rows too, so a patch has to put a row where a read
        // would.
        MemoryTables fresh;
        fresh.InvalidateAll(*service->Connection());
        const MemoryTables& memory = service->Tables();
        EXPECT_EQ(*memory.attendances.Get(), *fresh.attendances.Get());
        EXPECT_EQ(*memory.appointments.Get(), *fresh.appointments.Get());
        EXPECT_EQ(*memory.courses.Get(), *fresh.courses.Get());
        EXPECT_EQ(*memory.currentCourses.Get(), *fresh.currentCourses.Get());
        EXPECT_EQ(*memory.students.Get(), *fresh.students.Get());
        EXPECT_EQ(*memory.contacts.Get(), *fresh.contacts.Get());
        EXPECT_EQ(*memory.courseMemberships.Get(), *fresh.courseMemberships.Get());
        EXPECT_EQ(*memory.gradingCriterias.Get(), *fresh.gradingCriterias.Get());
        EXPECT_EQ(*memory.blockerEvents.Get(), *fresh.blockerEvents.Get());
    }
};

// The body writes nothing: the rows come from the set-up, so the lists must already hold them when
// the test starts.
TEST_F(MemoryTablesTest, WritesOutsideATransactionShowAtOnce)
{
    EXPECT_EQ(service->Tables().courses.Get()->size(), 1);
    EXPECT_EQ(service->Tables().currentCourses.Get()->size(), 1);
    EXPECT_EQ(service->Tables().students.Get()->size(), 2);
    EXPECT_EQ(service->Tables().appointments.Get()->size(), 1);
    ExpectMemoryEqualsDatabase();
}

TEST_F(MemoryTablesTest, AttendanceInsertsAreAppendedWithoutARead)
{
    service->BeginTransaction();
    Attendance first = NewAttendance(0);
    Attendance second = NewAttendance(1, u"excused_absent"_s);
    service->InsertObject(first);
    service->InsertObject(second);
    // The two rows are in the database by now, but the lists are shared with readers who must not
    // see work that may still be rolled back.
    EXPECT_TRUE(service->Tables().attendances.Get()->isEmpty()) << "nothing shows before the commit";
    // The commit applies both queued inserts to the list from the objects themselves. Had it read
    // the table instead, LastReloads would name attendances, and the message would print that
    // name.
    service->Commit();
    EXPECT_TRUE(service->Tables().LastReloads().isEmpty())
        << service->Tables().LastReloads().join(u' ').toStdString();
    // Walked from the end of the batch: the later insert comes first.
    EXPECT_EQ(service->Tables().attendances.Get()->toList(), (QList<Attendance>{second, first}));
}

TEST_F(MemoryTablesTest, AnAttendanceUpdateMakesANewRowAndLeavesHeldSnapshotsAlone)
{
    Attendance attendance = NewAttendance(0);
    service->InsertObject(attendance);
    // This keeps the list as it was before the update. A patch that changed the row in place would
    // show 12 minutes here as well; the held row must stay at 0 while a new Get() gives the
    // changed one.
    const auto held = service->Tables().attendances.Get();
    attendance.minutesLate = 12;
    attendance.remark = u"bus"_s;
    service->UpdateObject(attendance);
    EXPECT_TRUE(service->Tables().LastReloads().isEmpty());
    EXPECT_EQ(held->first().minutesLate, 0);
    EXPECT_EQ(service->Tables().attendances.Get()->first(), attendance);
    ExpectMemoryEqualsDatabase();
}

// IsNew marks a row that exists only in memory. UpdateObject turns such a row into an insert,
// writes the new id back into the object and clears the flag, so a caller can save without asking
// which case it has.
TEST_F(MemoryTablesTest, AnAttendanceMadeInMemoryIsInsertedOnItsFirstUpdate)
{
    Attendance made = NewAttendance(1);
    made.IsNew = true;
    EXPECT_EQ(service->UpdateObject(made), 1);
    EXPECT_FALSE(made.IsNew);
    EXPECT_GT(made.id, 0);
    ASSERT_EQ(service->Tables().attendances.Get()->size(), 1);
    // A second one for the same lesson and student updates that row.
    Attendance again = NewAttendance(1, u"present"_s);
    // This object is flagged new although a row for the lesson and membership exists. Lesson and
    // membership together decide: the existing row is updated, its id is given to the object, and
    // the list stays at one row instead of two.
    again.IsNew = true;
    service->UpdateObject(again);
    EXPECT_EQ(again.id, made.id);
    EXPECT_EQ(service->Tables().attendances.Get()->size(), 1);
    ExpectMemoryEqualsDatabase();
}

TEST_F(MemoryTablesTest, EachChangedTableIsReadOncePerBatch)
{
    // This row belongs to the fixture's lesson and outlives the first five batches; the last one
    // deletes the lesson, and the row has to go with it.
    Attendance attendance = NewAttendance(0);
    service->InsertObject(attendance);
    Course other = course;
    // With the id back at 0 the copy is inserted as a row of its own. The insert writes the new id
    // into the object, which the membership below needs as its foreign key.
    other.id = 0;
    other.title = u"Art"_s;
    service->InsertObject(other);
    // Declared outside the batches because the first inserts it and the second deletes it by the
    // id it got there.
    CourseMembership joined;

    struct Case
    {
        const char* name;
        std::function<void()> batch;
        QStringList reloads;
    };
    // The cases build on each other and must keep their order: the membership goes before its
    // course is deleted, and the lesson is deleted last because an earlier case still updates it.
    // The lambdas capture by reference, so each sees the ids set by the ones before.
    const Case cases[] = {
        {"a new and a changed membership are patched in",
         [&] {
             // An insert and an update of one row in the same batch: the list must end with the
             // remark "joined late", and an empty reload list shows that neither step needed a
             // read.
             joined.courseFK = other.id;
             joined.studentFK = memberships[0].studentFK;
             joined.remark = u""_s;
             service->InsertObject(joined);
             joined.remark = u"joined late"_s;
             service->UpdateObject(joined);
         },
         {}},
        {"a membership delete re-reads the list with its cascade",
         [&] { service->DeleteObject(joined); },
         {u"courseMemberships"_s, u"attendances"_s, u"gradingRecords"_s}},
        {"three lesson updates",
         [&] {
             // Three writes to one row lead to a single read of the appointments at the commit.
             // Unlike attendances, a changed lesson is not patched in, and the blocker events are
             // read along with it.
             for (int i = 0; i < 3; ++i) {
                 lesson.room = QString::number(i);
                 service->UpdateObject(lesson);
             }
         },
         {u"appointments"_s, u"blockerEvents"_s}},
        {"a checklist delete re-reads its entries",
         [&] {
             // The list is made and deleted within the batch, so no row is left, yet the delete
             // still asks for a read of the checklists and their entries.
             Checklist list;
             list.title = u"Trip"_s;
             list.checklisttypeFK = u"checklist"_s;
             service->InsertObject(list);
             service->DeleteObject(list);
         },
         {u"checklists"_s, u"checklistEntries"_s}},
        {"two course deletes run one cascade",
         [&] {
             // The second course exists so that the batch holds two deletes. Their cascades are
             // merged: the expected names are those of one course delete, not the same sequence
             // twice.
             Course a = other;
             a.id = 0;
             service->InsertObject(a);
             service->DeleteObject(a);
             service->DeleteObject(other);
         },
         {u"courses"_s, u"courseAncestries"_s, u"courseMemberships"_s, u"attendances"_s, u"gradingRecords"_s,
          u"appointmentRules"_s, u"appointments"_s, u"attendances"_s, u"gradingRecords"_s, u"checklists"_s,
          u"checklistEntries"_s, u"gradingCriterias"_s, u"gradingRecords"_s, u"checklists"_s,
          u"checklistEntries"_s, u"courses"_s, u"examsDueInAppointment"_s}},
        {"a lesson delete",
         [&] { service->DeleteObject(lesson); },
         {u"appointments"_s, u"attendances"_s, u"gradingRecords"_s, u"checklists"_s, u"checklistEntries"_s,
          u"blockerEvents"_s, u"examsDueInAppointment"_s}},
    };
    for (const Case& c : cases) {
        service->BeginTransaction();
        c.batch();
        service->Commit();
        // The names are joined before the comparison, so order and repeats count. In the course
        // cascade, attendances stands once behind courseMemberships and once behind appointments,
        // because both parents lead to it.
        EXPECT_EQ(service->Tables().LastReloads().join(u' ').toStdString(),
                  c.reloads.join(u' ').toStdString())
            << c.name;
        ExpectMemoryEqualsDatabase();
    }
    EXPECT_TRUE(service->Tables().attendances.Get()->isEmpty())
        << "the lesson delete took its attendance along";
}

TEST_F(MemoryTablesTest, AContinuedCourseReplacesTheOldTermAmongTheCurrentCourses)
{
    service->BeginTransaction();
    Course next = course;
    next.id = 0;
    next.title = u"Math, second term"_s;
    service->InsertObject(next);
    CourseAncestry link;
    // The course is inserted first because the link needs its id. Being named as a parent is what
    // takes a course out of the current ones: the old course stays in the table, but the current
    // list holds just its successor after the commit.
    link.courseId = next.id;
    link.parentId = course.id;
    service->InsertObject(link);
    service->Commit();
    EXPECT_EQ(*service->Tables().currentCourses.Get(), QList<Course>{next});
}

TEST_F(MemoryTablesTest, DatabaseReadsSeeRowsMemoryDoesNotHaveYet)
{
    service->BeginTransaction();
    Course next = course;
    next.id = 0;
    service->InsertObject(next);
    CourseAncestry link;
    link.courseId = next.id;
    link.parentId = course.id;
    service->InsertObject(link);
    Appointment extra = lesson;
    extra.id = 0;
    service->InsertObject(extra);
    // The flag decides whether continued courses are included: true gives the old and the new
    // term, 2 rows, and false gives the new term alone. Both come from the connection that holds
    // the open transaction, so they include its uncommitted rows.
    EXPECT_EQ(service->GetCoursesFromDb(true).size(), 2);
    EXPECT_EQ(service->GetCoursesFromDb(false), QList<Course>{next});
    EXPECT_EQ(service->GetAppointmentsFromDb().size(), 2);
    EXPECT_EQ(service->GetAppointmentRulesFromDb(), QList<AppointmentRule>{rule});
    // The same moment seen from memory: the database read above finds 2 lessons, while the list
    // still has the 1 from before the transaction.
    EXPECT_EQ(service->Tables().appointments.Get()->size(), 1);
    service->Commit();
}

TEST_F(MemoryTablesTest, AfterARollbackMemoryEqualsTheDatabase)
{
    // Rolled-back work is never applied later, not even by the next commit.
    service->BeginTransaction();
    Course lost = course;
    lost.id = 0;
    lost.title = u"Lost"_s;
    service->InsertObject(lost);
    // An insert and a delete are both pending, so work surviving the rollback would show either
    // way: as a second course or as a missing lesson.
    service->DeleteObject(lesson);
    service->Rollback();
    EXPECT_EQ(service->PendingOperationCount(), 0);
    service->BeginTransaction();
    // An unrelated write serves as the probe. Its commit would apply whatever the rollback had
    // left in the queue, and the row itself can be stored because the lesson it points to is back.
    Attendance kept = NewAttendance(0);
    service->InsertObject(kept);
    service->Commit();
    EXPECT_EQ(service->Tables().courses.Get()->size(), 1);
    EXPECT_EQ(service->Tables().appointments.Get()->size(), 1);
    ExpectMemoryEqualsDatabase();

    // Lists refreshed in the middle of a transaction are read again after its rollback.
    service->BeginTransaction();
    Appointment extra = lesson;
    extra.id = 0;
    service->InsertObject(extra);
    // This reads the changed lists while the transaction is still open, so memory now holds a row
    // the rollback will take away. Emptying the queue is not enough then; the lists read too early
    // have to be read again.
    service->InvalidateNecessaryTables();
    EXPECT_EQ(service->Tables().appointments.Get()->size(), 2);
    service->Rollback();
    EXPECT_EQ(service->Tables().appointments.Get()->size(), 1);
    ExpectMemoryEqualsDatabase();

    // So are all lists after a full reload inside the transaction, as the repair and the picture
    // optimisation do inside the event application's.
    service->BeginTransaction();
    // The earlier insert left its id in the object, and that row was rolled back. Setting 0 makes
    // this a new insert again.
    extra.id = 0;
    service->InsertObject(extra);
    service->InvalidateAll();
    EXPECT_EQ(service->Tables().appointments.Get()->size(), 2);
    service->Rollback();
    EXPECT_EQ(service->Tables().appointments.Get()->size(), 1);
    ExpectMemoryEqualsDatabase();
}

TEST_F(MemoryTablesTest, ReadersOnOtherThreadsSeeConsistentSnapshots)
{
    // Each row keeps remark == minutesLate; a torn or half-applied list would break it.
    Attendance first = NewAttendance(0);
    first.remark = u"0"_s;
    // Inserted before the threads start, so that the readers have a row to check from their first
    // pass.
    service->InsertObject(first);
    std::atomic<bool> done = false;
    std::atomic<int> broken = 0;
    std::atomic<int> reads = 0;
    const auto reader = [&] {
        while (!done) {
            // The snapshot is taken once per pass and held through the loop. Calling Get() for
            // each row could mix rows of different batches.
            const auto snapshot = service->Tables().attendances.Get();
            for (const Attendance& a : *snapshot) {
                if (a.remark != QString::number(a.minutesLate)) {
                    ++broken;
                }
            }
            ++reads;
        }
    };
    std::thread one(reader);
    std::thread two(reader);
    for (int i = 1; i <= 200; ++i) {
        service->BeginTransaction();
        first.minutesLate = i;
        first.remark = QString::number(i);
        service->UpdateObject(first);
        // Every twentieth round, ten times in all, the batch also adds and removes a row. It has 0
        // minutes and the remark "0", so it would keep the readers' rule even if it were seen, and
        // the list ends each batch with one row.
        if (i % 20 == 0) {
            Attendance more = NewAttendance(1);
            more.remark = u"0"_s;
            service->InsertObject(more);
            service->DeleteObject(more);
        }
        service->Commit();
    }
    // The flag must be set before the joins, since the readers loop until they see it.
    done = true;
    one.join();
    two.join();
    EXPECT_EQ(broken, 0);
    // With no completed pass, zero broken rows would prove nothing.
    EXPECT_GT(reads, 0);
    ExpectMemoryEqualsDatabase();
}

// A loop over a list read straight from memory, `*Tables().x.Get()`, as the store's queries and the
// course export on its worker write it, keeps the rows it began with while a write replaces the
// list, here within the loop and in the program also on another thread. The address checker fails
// a loop that reads rows the write freed.
TEST_F(MemoryTablesTest, ALoopOverAListKeepsItsRowsWhileAWriteReplacesTheList)
{
    Attendance first = NewAttendance(0);
    Attendance second = NewAttendance(1);
    service->InsertObject(first);
    service->InsertObject(second);
    QList<int> members;
    // Before C++23 the temporary returned by Get() is gone before the first pass of such a loop.
    // The rows must therefore be kept alive by what the dereference yields, not by that temporary.
    for (const Attendance& attendance : *service->Tables().attendances.Get()) {
        Attendance changed = attendance;
        changed.minutesLate = 5;
        service->UpdateObject(changed);
        // The row is read after the write on purpose: by now the service holds another list, and
        // this access is the one that would touch freed rows.
        members << attendance.coursemembershipFK;
    }
    EXPECT_EQ(members, (QList<int>{memberships[0].id, memberships[1].id}));

    QStringList days;
    for (const Appointment& appointment : *service->Tables().appointments.Get()) {
        Appointment moved = appointment;
        moved.firstDay = appointment.firstDay.AddDays(1);
        // A lesson update replaces the list by a fresh read, whereas an attendance update patches
        // it, so the two loops cover both ways a list is exchanged. The loop still reads May 11
        // after the row has moved to May 12.
        service->UpdateObject(moved);
        days << appointment.firstDay.ToString(u"yyyy-MM-dd"_s);
    }
    EXPECT_EQ(days, QStringList{u"2026-05-11"_s});

    // The same loops through the read interfaces the view models hold.
    const IAttendanceStore& attendances = *service;
    QList<int> minutes;
    for (const Attendance& attendance : *attendances.AttendanceList()) {
        Attendance changed = attendance;
        changed.minutesLate = 7;
        service->UpdateObject(changed);
        minutes << attendance.minutesLate;
    }
    // The minutes are those the first loop wrote, 5, although each row was set to 7 before it was
    // read here.
    EXPECT_EQ(minutes, (QList<int>{5, 5}));
    const IAppointmentStore& appointments = *service;
    days.clear();
    for (const Appointment& appointment : *appointments.AppointmentList()) {
        Appointment moved = appointment;
        moved.firstDay = appointment.firstDay.AddDays(1);
        service->UpdateObject(moved);
        days << appointment.firstDay.ToString(u"yyyy-MM-dd"_s);
    }
    EXPECT_EQ(days, QStringList{u"2026-05-12"_s});
    ExpectMemoryEqualsDatabase();
}

TEST_F(MemoryTablesTest, AnAttendanceInsertedAndDeletedInOneBatchStaysAway)
{
    service->BeginTransaction();
    Attendance passing = NewAttendance(0);
    service->InsertObject(passing);
    Attendance changed = NewAttendance(1);
    service->InsertObject(changed);
    changed.minutesLate = 5;
    service->UpdateObject(changed);
    // The delete comes after a change to another row, so the commit has to match rows by identity
    // and not by position. The first row cancels out, and the second ends with the 5 minutes of
    // its update.
    service->DeleteObject(passing);
    service->Commit();
    // A fatal check, because first() on an empty list is undefined.
    ASSERT_EQ(service->Tables().attendances.Get()->size(), 1);
    EXPECT_EQ(service->Tables().attendances.Get()->first().minutesLate, 5);
    ExpectMemoryEqualsDatabase();
}

TEST_F(MemoryTablesTest, StudentAndContactWritesArePatchedToWhatAFreshReadHolds)
{
    // Reads the student's id at the moment of the call, so the student has to be inserted before a
    // contact is built for it.
    const auto newContact = [](const Student& student, const QString& content) {
        Contact contact;
        contact.studentFK = student.id;
        contact.contactName = u"Student"_s;
        contact.contactType = u"mail"_s;
        contact.contactContent = content;
        return contact;
    };
    // These three live across the cases: the first inserts them, later ones change or delete them
    // by the ids they received.
    Student grace;
    Contact mail;
    Contact phone;
    struct Case
    {
        const char* name;
        std::function<void()> batch;
        bool inTransaction = true;
    };
    const Case cases[] = {
        {"a student with two contacts, as the import writes them",
         [&] {
             grace.firstName = u"Grace"_s;
             grace.lastName = u"Hopper"_s;
             grace.birthday = u"2009-04-23 00:00:00"_s;
             grace.demoData = true;
             service->InsertObject(grace);
             mail = newContact(grace, u"grace@example.com"_s);
             phone = newContact(grace, u"0151 1"_s);
             phone.contactType = u"phone"_s;
             service->InsertObject(mail);
             service->InsertObject(phone);
         }},
        {"renames and a contact change outside a transaction",
         [&] {
             // A copy of the fixture's student is changed, so the fixture keeps the old name.
             // Without a transaction each of these writes reaches the lists by itself.
             Student ada = students[0];
             ada.lastName = u"Lovelace"_s;
             ada.remark = u"front row"_s;
             service->UpdateObject(ada);
             mail.contactContent = u"hopper@example.com"_s;
             service->UpdateObject(mail);
         },
         false},
        {"a picture, which memory does not hold", [&] { service->ChangePicture(grace.id, u"/9j/4AAQ"_s); }},
        {"an inserted, changed and deleted contact in one batch",
         [&] {
             // The first contact passes through insert, change and delete and leaves nothing,
             // while the phone contact was stored by an earlier batch. One commit has to handle
             // both kinds of delete.
             Contact passing = newContact(students[1], u"alan@example.com"_s);
             service->InsertObject(passing);
             passing.contactContent = u"turing@example.com"_s;
             service->UpdateObject(passing);
             service->DeleteObject(passing);
             service->DeleteObject(phone);
         }},
        {"a student inserted and changed before a student with contacts is deleted",
         [&] {
             Student late;
             late.firstName = u"Late"_s;
             late.lastName = u"Comer"_s;
             service->InsertObject(late);
             // The change follows the insert within one batch, so the patched list must hold
             // gender 2 and not the value the row was inserted with.
             late.gender = 2;
             service->UpdateObject(late);
             service->DeleteObject(grace);
         }},
    };
    for (const Case& c : cases) {
        if (c.inTransaction) {
            service->BeginTransaction();
        }
        c.batch();
        if (c.inTransaction) {
            service->Commit();
        }
        const QStringList reloads = service->Tables().LastReloads();
        // Other tables may be read again, as a student's delete can reach further. These two must
        // not be, since the case is about patching them.
        EXPECT_FALSE(reloads.contains(u"students"_s) || reloads.contains(u"contacts"_s))
            << c.name << ": " << reloads.join(u' ').toStdString();
        SCOPED_TRACE(c.name);
        ExpectMemoryEqualsDatabase();
    }
    // Two students from the fixture, plus Grace and the late one, minus Grace, make 3. Her phone
    // contact was deleted on its own, and the mail contact went with her.
    EXPECT_EQ(service->Tables().students.Get()->size(), 3);
    EXPECT_TRUE(service->Tables().contacts.Get()->isEmpty()) << "the delete took the student's contact along";

    // Rolled back or refused writes leave memory as it was.
    const auto studentsBefore = *service->Tables().students.Get();
    service->BeginTransaction();
    Student lost;
    lost.firstName = u"Lost"_s;
    lost.lastName = u"Student"_s;
    service->InsertObject(lost);
    Contact lostMail = newContact(lost, u"lost@example.com"_s);
    service->InsertObject(lostMail);
    service->DeleteObject(students[1]);
    service->Rollback();
    // The rolled-back student object still carries the id it got, but no row has it any more, so
    // the database refuses the contact. Both refused writes run outside a transaction, where a
    // list patched before the statement succeeded would stay wrong.
    Contact orphan = newContact(lost, u"orphan@example.com"_s);
    EXPECT_ANY_THROW(service->InsertObject(orphan)) << "its student is gone";
    Student unnamed;
    EXPECT_ANY_THROW(service->InsertObject(unnamed)) << "names are required";
    EXPECT_EQ(*service->Tables().students.Get(), studentsBefore);
    ExpectMemoryEqualsDatabase();
}

// A load that leaves the attendances for later (the start's, whose first screen does not show
// them) holds a worker's readers until they are read, or until a read that failed is given up: a
// reader meanwhile took the empty list for the table's. The GUI thread's reader never waits: it
// takes the list as it is. Memory is not complete until then.
TEST_F(MemoryTablesTest, AttendancesLeftForLaterHoldTheirReadersUntilTheyAreRead)
{
    Attendance first = NewAttendance(0);
    Attendance second = NewAttendance(1);
    service->InsertObject(first);
    service->InsertObject(second);
    struct Case
    {
        const char* name;
        bool read;
        qsizetype seen;
        bool complete;
    };
    const Case cases[] = {
        {"read later", true, 2, true},
        {"given up", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryTables tables;
        // An earlier load's rows, which may be another database's, are no reader's meanwhile.
        tables.InvalidateAll(*service->Connection());
        ASSERT_EQ(tables.attendances.Get()->size(), 2);
        // The last argument leaves the attendances out of the load. The two rows read just before
        // are dropped at once, not kept until the later read.
        tables.InvalidateAll(*service->Connection(), nullptr, true);
        EXPECT_EQ(tables.courses.Get()->size(), 1) << "the rest is read";
        EXPECT_TRUE(tables.AttendancesLater());
        EXPECT_TRUE(tables.attendances.Held());
        EXPECT_FALSE(tables.Complete());
        // Called on the test's own thread, which counts as the GUI thread. If it waited, the test
        // would hang, because the read that ends the waiting comes further down on the same
        // thread.
        EXPECT_TRUE(tables.attendances.Get()->isEmpty()) << "read on the GUI thread";
        // Starts at -1 so that a reader that got an empty list, 0, can be told from one that never
        // stored a result.
        std::atomic<qsizetype> seen = -1;
        // The thread may ask before or after the hold ends. Both orders must give the same size: 2
        // once the rows are read, 0 once they are given up.
        std::thread reader([&] { seen = tables.attendances.Get()->size(); });
        if (c.read) {
            tables.LoadAttendances(*service->Connection());
        } else {
            tables.GiveUpAttendances();
        }
        reader.join();
        EXPECT_EQ(seen, c.seen);
        EXPECT_FALSE(tables.attendances.Held());
        EXPECT_FALSE(tables.AttendancesLater());
        // Giving up releases the readers but does not fill the list, so memory still does not
        // count as complete.
        EXPECT_EQ(tables.Complete(), c.complete);
    }
}

TEST_F(MemoryTablesTest, AFullLoadOfAnOlderDatabaseGivesEmptyListsForMissingTables)
{
    QTemporaryDir old;
    const QString path = test::CreateSchemaDatabase(old, 6);
    // Declared after the temporary directory and so destroyed before it, which ends the connection
    // before the directory is removed.
    DbConnection c(path);
    c.Execute(u"INSERT INTO Student (firstName, lastName) VALUES ('Ada', 'Lovelace')"_s);
    MemoryTables tables;
    tables.InvalidateAll(c);
    EXPECT_EQ(tables.students.Get()->size(), 1);
    // The insert names no gender; the loaded student has 0 for it.
    EXPECT_EQ(tables.students.Get()->first().gender, 0);
    EXPECT_TRUE(tables.checklists.Get()->isEmpty());
    EXPECT_TRUE(tables.courseAncestries.Get()->isEmpty());
    EXPECT_TRUE(tables.metadata.Get()->isEmpty());
    EXPECT_TRUE(tables.gradingKeys.Get()->isEmpty());
}

} // namespace
