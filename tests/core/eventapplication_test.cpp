/*
 * Follows an event from its creation to the stored rows: it is queued, applied to the database in
 * a transaction, committed, mirrored into the tables in memory and reported to the sync side. The
 * tests compare these stages after a success, after an error halfway and after a failed refresh.
 * The queue must be empty in each of these cases, and memory must equal the database. One test
 * also checks that the listed events have an operation to carry them out.
 */
#include "core/eventdispatch.h"
#include "writepathfixture.h"

#include "contracts/serializationjsoncontext.h"
#include "contracts/v1.h"

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

using EventApplicationTest = WritePathTest;

TEST_F(EventApplicationTest, ACommandIsCommittedMirroredAndReported)
{
    const Course course = NewCourse(u"Math"_s);
    EXPECT_GT(course.id, 0);
    EXPECT_EQ(Count(u"Course"_s), 1);
    ASSERT_EQ(data->Tables().courses.Get()->size(), 1);
    EXPECT_EQ(data->Tables().courses.Get()->first().title, u"Math"_s);
    // One command gives one report, however many rows it writes.
    EXPECT_EQ(sync.changes, 1);
    EXPECT_EQ(data->PendingEventCount(), 0);
    ExpectMemoryEqualsDatabase();
}

TEST_F(EventApplicationTest, AnOperationWithoutResultGivesNone)
{
    const Course course = NewCourse(u"Math"_s);
    const Student student = NewStudent(course, u"Ada"_s);
    // The event is built by hand and not through the commands, so that the raw result can be
    // examined. Deleting a student succeeds without giving a record back, which is different from
    // an error.
    const DataResult result = Await(data->AddEvent(creator.CreateEvent(V1::StudentDeleted(student.id))));
    EXPECT_FALSE(result.HasValue());
    EXPECT_EQ(Count(u"Student"_s), 0);
    // The membership goes with the student; no row may be left that points to a deleted one.
    EXPECT_EQ(Count(u"CourseMembership"_s), 0);
    ExpectMemoryEqualsDatabase();
}

// A record the store cannot apply is reported, not skipped as if something had changed.
TEST_F(EventApplicationTest, ARecordThatIsNoEventIsAnError)
{
    // Both records start as valid events and then differ in one field, so the error comes from
    // that field alone. The first has a type that no contract bears, the second has content that
    // is valid JSON but holds no event.
    Event unknown = creator.CreateEvent(V1::CourseHidden(1));
    unknown.type = u"Orvanta.Vellora.ServiceInterfaces.V1+NoSuchEvent"_s;
    Event nullContent = creator.CreateEvent(V1::CourseHidden(1));
    nullContent.content = u"null"_s;
    for (const Event& record : {unknown, nullContent}) {
        EXPECT_THROW(Await(data->AddEvent(record)), NotImplementedError);
        // The refused record must leave the queue; otherwise it would be tried again with the next
        // one. Nothing was committed, so nothing is reported either.
        EXPECT_EQ(data->PendingEventCount(), 0);
    }
    EXPECT_EQ(sync.changes, 0);
}

// A failed batch is rolled back and dropped; it does not fail every later command.
TEST_F(EventApplicationTest, AFailedCommandLeavesNothingAndTheNextOneSucceeds)
{
    const Course course = NewCourse(u"Math"_s);
    NewStudent(course, u"Ada"_s);
    // The setup commands have already been reported, so the test compares with this number and not
    // with zero.
    const int changes = sync.changes;
    // No appointment has the id 4711, so the operation fails while it is being applied.
    EXPECT_THROW(Await(commands->ChangeAppointmentDay(4711, DateTime(2024, 3, 4))), RecordNotFoundError);
    EXPECT_EQ(data->PendingEventCount(), 0);
    EXPECT_EQ(sync.changes, changes);
    const auto hidden = Await(commands->HideCourse(course.id));
    ASSERT_TRUE(hidden.has_value());
    EXPECT_TRUE(hidden->isHidden);
    // Exactly one more report: the failed command adds none, then or later.
    EXPECT_EQ(sync.changes, changes + 1);
    ExpectMemoryEqualsDatabase();
}

// An operation that wrote rows before it failed leaves neither rows nor memory behind.
TEST_F(EventApplicationTest, AnOperationThatFailsHalfwayIsUndoneInDatabaseAndMemory)
{
    const Course a = NewCourse(u"A"_s);
    NewStudent(a, u"Ada"_s);
    // The first continuation must succeed, since it writes the ancestry row that the second one
    // collides with.
    ASSERT_TRUE(Await(commands->ContinueCourse(a.id)).has_value());
    // Counted after the first continuation, so the numbers include its course, members and
    // criteria. The second attempt has to come back to exactly these values.
    const int courses = Count(u"Course"_s);
    const int memberships = Count(u"CourseMembership"_s);
    const int criteria = Count(u"GradingCriteria"_s);
    // A already has a successor: the new course, its members and tree are written, then the
    // second ancestry row with the same parent is refused.
    EXPECT_THROW(Await(commands->ContinueCourse(a.id)), DatabaseError);
    EXPECT_EQ(Count(u"Course"_s), courses);
    EXPECT_EQ(Count(u"CourseMembership"_s), memberships);
    EXPECT_EQ(Count(u"GradingCriteria"_s), criteria);
    ExpectMemoryEqualsDatabase();
    // The rollback must also leave the connection usable: a new command can open its own
    // transaction and commit.
    EXPECT_TRUE(Await(commands->AddCourse(u"C"_s, u"#000000"_s, 1)).has_value());
    ExpectMemoryEqualsDatabase();
}

// When the refresh after a commit fails, memory is reloaded whole; the batch stays committed once.
TEST_F(EventApplicationTest, ACommittedBatchIsNeverAppliedTwice)
{
    using R = AppointmentRuleRepetitionEnum;
    // The text of the view is kept so that the same view can be made again later in the test.
    const QString view = data->Connection()
                             ->ExecuteScalar(u"SELECT sql FROM sqlite_master WHERE name = 'BlockerEvents'"_s)
                             ->toString();
    // Without the view the appointment can still be written and committed, but the refresh that
    // follows fails. This puts the error after the commit, where a rollback is no longer possible.
    data->Connection()->Execute(u"DROP VIEW BlockerEvents"_s);
    // Both calls add the same single appointment, so the row count tells directly how often a
    // batch was applied.
    const auto add = [&] {
        return Await(commands->AddAppointments(u"Trip"_s, {}, {}, DateTime(2024, 3, 1), DateTime(2024, 3, 1),
                                               TimeSpan::FromHours(8), TimeSpan::FromHours(9), R::Once, false,
                                               false));
    };
    add();
    // If the failed refresh led to another attempt at the batch, there would be 2 rows here.
    EXPECT_EQ(Count(u"Appointment"_s), 1);
    EXPECT_EQ(data->Tables().appointments.Get()->size(), 1);
    // The batch has left the queue although its refresh failed, so the next command does not apply
    // it again.
    EXPECT_EQ(data->PendingEventCount(), 0);
    EXPECT_EQ(sync.changes, 1);
    // With the view back, the next command takes the normal path: 1 row becomes 2, and memory
    // still equals the database.
    data->Connection()->Execute(view);
    add();
    EXPECT_EQ(Count(u"Appointment"_s), 2);
    ExpectMemoryEqualsDatabase();
}

TEST_F(EventApplicationTest, EveryEventOfTheseSubjectsHasAnOperation)
{
    // The names are kept by hand. An event that is not in this list is not checked here, so a new
    // one has to be added to it.
    const QStringList names = {u"CourseAdded"_s,
                               u"CourseImported"_s,
                               u"StudentJoinedCourse"_s,
                               u"NewStudentJoinedCourse"_s,
                               u"CourseDeleted"_s,
                               u"CourseEdited"_s,
                               u"CourseHidden"_s,
                               u"CourseShown"_s,
                               u"StudentRenamed"_s,
                               u"StudentLeftCourse"_s,
                               u"CourseContinued"_s,
                               u"TermDeleted"_s,
                               u"GenderChanged"_s,
                               u"BirthdayDeleted"_s,
                               u"BirthdayChanged"_s,
                               u"AddressChanged"_s,
                               u"PhoneAdded"_s,
                               u"EmailAdded"_s,
                               u"PhoneChanged"_s,
                               u"EmailChanged"_s,
                               u"ContactDeleted"_s,
                               u"ContactsDeleted"_s,
                               u"ContactChanged"_s,
                               u"CourseRemarksChanged"_s,
                               u"StudentsDeleted"_s,
                               u"CoursesDeleted"_s,
                               u"StudentsToCourseAdded"_s,
                               u"StudentUpdated"_s,
                               u"StudentDeleted"_s,
                               u"LessonsAdded"_s,
                               u"AppointmentsAdded"_s,
                               u"AppointmentDeleted"_s,
                               u"AppointmentsDeleted"_s,
                               u"AppointmentRuleDeleted"_s,
                               u"AppointmentDayChanged"_s,
                               u"AppointmentRuleDayChanged"_s,
                               u"AppointmentsDayChanged"_s,
                               u"AppointmentLocationChanged"_s,
                               u"AppointmentRuleLocationChanged"_s,
                               u"AppointmentsLocationChanged"_s,
                               u"AppointmentTimeChanged"_s,
                               u"AppointmentRuleTimeChanged"_s,
                               u"AppointmentsTimeChanged"_s,
                               u"AppointmentTitleDescriptionChanged"_s,
                               u"AppointmentRuleTitleDescriptionChanged"_s,
                               u"AppointmentsTitleDescriptionChanged"_s,
                               u"AppointmentIsDoubleChanged"_s,
                               u"AppointmentRuleIsDoubleChanged"_s,
                               u"AppointmentIsBlockingLessonsChanged"_s,
                               u"AppointmentRuleIsBlockingLessonsChanged"_s,
                               u"DaysCanceled"_s,
                               u"DaysAccepted"_s,
                               u"HolidaysChanged"_s,
                               u"AppointmentCanceled"_s,
                               u"AppointmentAccepted"_s,
                               u"AppointmentRescheduled"_s,
                               u"AdhocLessonCreated"_s,
                               u"CourseRemarkUpdated"_s,
                               u"StudentRemarkUpdated"_s,
                               u"StudentImported"_s};
    for (const QString& name : names) {
        // Contracts are found by their full name, the same form that the type field of a stored
        // event has.
        const EventContract* contract =
            SerializationJsonContext::FindByFullName(u"Orvanta.Vellora.ServiceInterfaces.V1+"_s + name);
        // Stops the test when the contract is not found, because the next line dereferences it. A
        // contract without an operation is reported there, and the loop goes on.
        ASSERT_NE(contract, nullptr) << name.toStdString();
        EXPECT_NE(EventDispatch::Instance().Find(*contract->Type), nullptr) << name.toStdString();
    }
}

// Cancelling days marks each appointment of the range once, also one over several of the days, as
// cancelling one appointment does; accepting them again clears reason and mark alike.
TEST_F(EventApplicationTest, DaysAreCancelledAndAcceptedOnceEach)
{
    // One appointment on 1 March from 8 to 9, inside the first of the three days to be cancelled.
    Await(commands->AddAppointments(u"Trip"_s, {}, {}, DateTime(2024, 3, 1), DateTime(2024, 3, 1),
                                    TimeSpan::FromHours(8), TimeSpan::FromHours(9),
                                    AppointmentRuleRepetitionEnum::Once, false, false));
    // Runs from 2 to 3 March without times, so it touches two of the cancelled days.
    Await(commands->AddAppointments(u"Exchange"_s, {}, {}, DateTime(2024, 3, 2), DateTime(2024, 3, 3), {}, {},
                                    AppointmentRuleRepetitionEnum::Once, false, true));
    const auto canceled =
        Await(commands->CancelDays(DateTime(2024, 3, 1), DateTime(2024, 3, 3), u"Strike"_s));
    ASSERT_TRUE(canceled.has_value());
    // Counted by day the result would be 3: Trip once and Exchange twice. Each appointment must
    // appear once, which gives 2.
    ASSERT_EQ(canceled->size(), 2);
    for (const Appointment& a : *data->Tables().appointments.Get()) {
        // The reason and the mark are separate fields, and both have to be set on each
        // appointment.
        EXPECT_EQ(a.cancellation, u"Strike"_s);
        EXPECT_TRUE(a.isCancelled);
    }
    const auto accepted = Await(commands->AcceptDays(DateTime(2024, 3, 1), DateTime(2024, 3, 3)));
    ASSERT_TRUE(accepted.has_value());
    ASSERT_EQ(accepted->size(), 2);
    for (const Appointment& a : *data->Tables().appointments.Get()) {
        // The reason must be null again and not an empty text.
        EXPECT_FALSE(a.cancellation.has_value());
        EXPECT_FALSE(a.isCancelled);
    }
    ExpectMemoryEqualsDatabase();
}

} // namespace
} // namespace vellora::test
