// Attendance, checklists, seating plans and lesson plans driven through the command service, as the
// pages drive them, with the query services reading the result.
#include "writepathfixture.h"

#include "core/attendancesdataservice.h"
#include "core/coursedataservice.h"
#include "core/storelookups.h"

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// Gives each test a course with two students and two lessons on consecutive days, all created
// before the test body starts.
class LessonCommandsTest : public test::WritePathTest
{
protected:
    // The base class has to be set up first, since the helpers and commands used here come from
    // it. Monday must stay the earlier of the two lessons, because postponing depends on their
    // order.
    void SetUp() override
    {
        WritePathTest::SetUp();
        course = NewCourse(u"Math"_s);
        ada = NewStudent(course, u"Ada"_s);
        alan = NewStudent(course, u"Alan"_s);
        monday = *test::Await(commands->CreateAdHocLesson(course.id, DateTime(2026, 3, 2, 8, 0, 0), false));
        tuesday = *test::Await(commands->CreateAdHocLesson(course.id, DateTime(2026, 3, 3, 8, 0, 0), false));
    }
    // Attendance, remark and seating calls take the id of the membership, not of the student. The
    // result is dereferenced unchecked, so the student must be in the course.
    int MembershipOf(const Student& student) const
    {
        return data->GetCourseMembership(course.id, student.id)->id;
    }
    StudentCourseAggregate Of(const Student& student) const
    {
        StudentCourseAggregate aggregate;
        aggregate.Student = student;
        return aggregate;
    }

    Course course;
    Student ada;
    Student alan;
    Appointment monday;
    Appointment tuesday;
};

// The query services are created once and asked again after each command, so an answer kept from
// before a commit would fail the test.
TEST_F(LessonCommandsTest, QueryAnswersFollowEveryCommittedCommand)
{
    AttendancesDataService attendances(*data);
    CourseDataService courses(*data);
    const auto before = attendances.GetStudentAttendanceSumAggregate(course, Of(ada));
    EXPECT_EQ(before->MissingCount, 0);
    EXPECT_EQ(courses.GetCourseTree()->Courses.size(), 1u);

    const auto marked = test::Await(
        commands->UpdateAttendance(MembershipOf(ada), monday.id, 0, AttendanceStatusEnum::Missing));
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->attendancestatusFK, u"unexcused_absent"_s);
    EXPECT_EQ(attendances.GetStudentAttendanceSumAggregate(course, Of(ada))->MissingCount, 1);

    const auto star = *test::Await(commands->AddRemarkStatus(u"Star"_s, true, u"star"_s));
    // A new remark status is listed at once, before any remark uses it. Its count becomes 1 only
    // after the next command.
    EXPECT_EQ(attendances.GetStudentAttendanceSumAggregate(course, Of(ada))->RemarkStatuses.size(), 1u);
    test::Await(commands->AddAttendanceRemark(star.id, tuesday.id, MembershipOf(ada)));
    EXPECT_EQ(attendances.GetStudentAttendanceSumAggregate(course, Of(ada))->RemarkStatuses[0].Count, 1);
    // Two lessons count as noteworthy: Monday for the absence and Tuesday for the remark.
    EXPECT_EQ(attendances.GetNoteworthyStudentLessonsAggregate(course, ada)->Lessons.size(), 2u);

    NewCourse(u"Art"_s);
    EXPECT_EQ(courses.GetCourseTree()->Courses.size(), 2u);
}

// The first command passes 0 because no attendance row exists yet. The later ones pass the id they
// got back, so all three work on one row.
TEST_F(LessonCommandsTest, AttendanceCommandsMakeOneRowAndHandItBack)
{
    const int membership = MembershipOf(alan);
    const auto late =
        test::Await(commands->UpdateAttendance(membership, monday.id, 0, AttendanceStatusEnum::Late));
    const auto minutes =
        test::Await(commands->ChangeAttendanceMinutesLate(membership, monday.id, late->id, 9));
    const auto homework = test::Await(commands->ChangeHomeworkMissing(membership, monday.id, late->id, true));
    ASSERT_TRUE(homework);
    EXPECT_EQ(homework->attendancestatusFK, u"late"_s);
    // The last command changed only the homework mark, and its result still carries the status and
    // the 9 minutes written by the earlier ones.
    EXPECT_EQ(homework->minutesLate, 9);
    EXPECT_EQ(minutes->id, late->id);
    EXPECT_EQ(Count(u"Attendance"_s), 1);
    // Alan already has a row for Monday, so only Ada's is added and the count goes from 1 to 2.
    test::Await(commands->CreateMissingAttendances(course.id, monday.id));
    EXPECT_EQ(Count(u"Attendance"_s), 2);
}

TEST_F(LessonCommandsTest, ChecklistAndSeatingPlanCommands)
{
    test::Await(commands->AddTodoList(course.id, monday.id, u"Prepare"_s, monday.firstDay, u"A\r\nB"_s));
    const Checklist todo = *data->GetTodoList(monday);
    EXPECT_EQ(data->GetTodos(todo), u"A\r\nB"_s);
    // The list is meant for Monday's lesson but carries Tuesday's date, and such a mismatch is
    // refused.
    EXPECT_THROW(
        test::Await(commands->AddTodoList(course.id, monday.id, u"Wrong"_s, tuesday.firstDay, u"X"_s)),
        NotSupportedError);
    EXPECT_EQ(data->GetChecklists(u"todo"_s).size(), 1) << "the refused list is rolled back";

    Seat seat;
    seat.courseMembershipFK = MembershipOf(ada);
    seat.column = 1;
    seat.row = 2;
    // An empty entry is accepted and stores nothing, so two entries result in one seat.
    test::Await(commands->UpdateSeatingPlan(course.id, QList<std::optional<Seat>>{seat, std::nullopt}));
    const QList<Seat> seats = data->LoadSeatingPlan(course);
    ASSERT_EQ(seats.size(), 1);
    EXPECT_EQ(seats[0].column, 1);
}

TEST_F(LessonCommandsTest, PostponingThroughTheCommandMovesThePlans)
{
    test::Await(commands->UpdateLessonPlan(monday.id, u"Fractions"_s, {}));
    const auto result = test::Await(commands->PostponeLessonPlans(course.id, monday.id));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Outcome(), 1);
    EXPECT_EQ(StoreLookups::FindById(*data->Tables().appointments.Get(), tuesday.id)->descriptionShort,
              u"Fractions"_s);
    // Tuesday is the last lesson, so no later one can take over a plan, and the command reports a
    // different outcome without failing.
    const auto none = test::Await(commands->PostponeLessonPlans(course.id, tuesday.id));
    EXPECT_EQ(none->Outcome(), 2);
}

} // namespace
