/*
 * Checks the services that work out attendance sums, noteworthy lessons, course trees and the
 * schedule from stored data. SetUp adds two lessons and three remark statuses to what the base
 * fixture provides; the tests then write through Apply or directly through the data service and
 * read the resulting aggregates. Aggregates come back as pointers, so comparing two of them tells
 * whether an answer came from the cache or was built again after a change. Two services on the
 * same data service cache separately, which lets a test compare readings taken in a different
 * order.
 */
#include "lessonsfixture.h"

#include "core/attendancesdataservice.h"
#include "core/coursedataservice.h"
#include "core/coursemembershipdataservice.h"
#include "core/scheduledataservice.h"

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

class QueryServicesTest : public test::LessonsFixture
{
protected:
    void SetUp() override
    {
        // Has to come first: rule, used on the next line, comes from the base fixture.
        LessonsFixture::SetUp();
        first = AddLesson(rule, DateTime(2026, 3, 2));
        // The last argument makes this a double lesson, which counts twice in the attendance sums.
        doubled = AddLesson(rule, DateTime(2026, 3, 9), true);
        // Only star has an icon key. The other two appear in a lesson's remark text by their
        // titles.
        star = Apply([](DataService& s) { return s.CreateRemarkStatus(u"Star"_s, true, u"star"_s); });
        talk = Apply([](DataService& s) { return s.CreateRemarkStatus(u"Talks"_s, true, {}); });
        sleep = Apply([](DataService& s) { return s.CreateRemarkStatus(u"Sleeps"_s, true, u""_s); });
    }
    // Takes an index into the fixture's students, not a database id.
    StudentCourseAggregate Of(int student) const
    {
        StudentCourseAggregate aggregate;
        aggregate.Student = students[student];
        return aggregate;
    }
    // A course that continues the given one: a new term.
    Course Continue(const Course& older, const QString& title)
    {
        const Course newer = AddCourse(title);
        // The link is stored from the child's side: courseId is the new term and parentId the one
        // it continues.
        CourseAncestry link;
        link.courseId = newer.id;
        link.parentId = older.id;
        service->InsertObject(link);
        return newer;
    }

    Appointment first;
    Appointment doubled;
    RemarkStatus star;
    RemarkStatus talk;
    RemarkStatus sleep;
};

TEST_F(QueryServicesTest, AttendanceSumsCountAndComeFromTheCacheUntilDataChanges)
{
    AttendancesDataService attendances(*service);
    Apply([&](DataService& s) {
        s.SetAttendanceStatus(memberships[0].id, doubled.id, 0, AttendanceStatusEnum::Missing);
        s.AddAttendanceRemark(talk.id, first.id, memberships[0].id);
    });
    const auto sums = attendances.GetStudentAttendanceSumAggregate(course, Of(0));
    // One missed lesson gives 2 here because it is the double one, and both hours lack an excuse.
    EXPECT_EQ(sums->MissingCount, 2);
    EXPECT_EQ(sums->MissingNoExcuseCount, 2);
    ASSERT_EQ(sums->RemarkStatuses.size(), 3u) << "statuses never given are listed with 0";
    // Index 0 is star, which has a glyph but was not given; index 1 is talk, given once and
    // without an icon.
    EXPECT_EQ(sums->RemarkStatuses[0].Count, 0);
    EXPECT_TRUE(sums->RemarkStatuses[0].HasIcon);
    EXPECT_EQ(sums->RemarkStatuses[0].Icon, QString(QChar(0xE1CE)));
    EXPECT_EQ(sums->RemarkStatuses[1].Count, 1);
    EXPECT_FALSE(sums->RemarkStatuses[1].Icon);
    EXPECT_EQ(attendances.GetStudentAttendanceSumAggregate(course, Of(0)), sums)
        << "the second call is cached";
    // The key joins the ids of course and student, so one student's sums in two courses stay
    // apart.
    EXPECT_EQ(attendances.AttendanceSums.keys(), QStringList{u"%1_%2"_s.arg(course.id).arg(students[0].id)});

    Apply([&](DataService& s) {
        s.SetAttendanceStatus(memberships[0].id, first.id, 0, AttendanceStatusEnum::Late);
    });
    const auto after = attendances.GetStudentAttendanceSumAggregate(course, Of(0));
    EXPECT_NE(after, sums) << "a commit makes the cached answer stale";
    EXPECT_EQ(after->LateCount, 1);

    // A student without attendances gets zeros and the full list of statuses, while an aggregate
    // that names no student is refused with an error.
    const auto nobody = attendances.GetStudentAttendanceSumAggregate(course, Of(2));
    EXPECT_EQ(nobody->MissingCount + nobody->LateCount + nobody->NoHomeworkCount, 0);
    EXPECT_EQ(nobody->RemarkStatuses.size(), 3u);
    EXPECT_THROW(attendances.GetStudentAttendanceSumAggregate(course, StudentCourseAggregate()),
                 ArgumentError);
}

TEST_F(QueryServicesTest, NoteworthyLessonsJoinTheRemarkWithTheTitlesOfStatusesWithoutIcon)
{
    AttendancesDataService attendances(*service);
    Apply([&](DataService& s) {
        s.UpdateAttendanceRemark(memberships[0].id, doubled.id, 0, u"remark"_s);
        s.UpdateAttendanceRemark(memberships[0].id, first.id, 0, u"only icons"_s);
    });
    // On the first lesson star is the only status for this student, and as it has an icon its
    // title stays out of the text. On the double lesson the titles of talk and sleep are appended
    // to the written remark, which gives "remark | Talks | Sleeps".
    Apply([&](DataService& s) {
        for (const RemarkStatus& status : {star, talk, sleep}) {
            s.AddAttendanceRemark(status.id, doubled.id, memberships[0].id);
        }
        s.AddAttendanceRemark(star.id, first.id, memberships[0].id);
        s.AddAttendanceRemark(sleep.id, first.id, memberships[1].id);
    });
    const auto lessons = attendances.GetNoteworthyStudentLessonsAggregate(course, students[0]);
    ASSERT_EQ(lessons->Lessons.size(), 2u);
    EXPECT_EQ(lessons->Lessons[0].Appointment.id, first.id) << "earliest first";
    EXPECT_EQ(lessons->Lessons[0].RemarkText, u"only icons"_s);
    EXPECT_EQ(lessons->Lessons[1].RemarkText, u"remark | Talks | Sleeps"_s);
    EXPECT_EQ(lessons->Lessons[1].RemarkStatuses.size(), 3u);
    // Without a written remark the title stands alone, with no separator in front.
    EXPECT_EQ(attendances.GetNoteworthyStudentLessonsAggregate(course, students[1])->Lessons[0].RemarkText,
              u"Sleeps"_s);
    EXPECT_EQ(attendances.GetNoteworthyStudentLessonsAggregate(course, students[0]), lessons);
    // Drops the cached answer although no data has changed, so the next call builds a new
    // aggregate.
    attendances.Invalidate();
    EXPECT_NE(attendances.GetNoteworthyStudentLessonsAggregate(course, students[0]), lessons);
}

// The pane reads a term's sums before its lessons, which then come from the attendances the sums
// found: the same lessons as read alone, and after a change the lessons of the changed data.
TEST_F(QueryServicesTest, NoteworthyLessonsReadAfterTheSumsAreThoseReadAlone)
{
    const Appointment third = AddLesson(rule, DateTime(2026, 3, 16));
    Apply([&](DataService& s) {
        s.SetAttendanceStatus(memberships[0].id, doubled.id, 0, AttendanceStatusEnum::Late);
        s.AddAttendanceRemark(talk.id, first.id, memberships[0].id);
        s.UpdateAttendanceRemark(memberships[1].id, third.id, 0, u"other student"_s);
    });
    // The two services return separate objects, so their lessons are compared by appointment id
    // and remark text instead of by pointer.
    const auto lessonIds = [](const StudentLessonsAggregate& lessons) {
        QList<int> ids;
        for (const StudentLessonAggregate& lesson : lessons.Lessons) {
            ids << lesson.Appointment.id;
        }
        return ids;
    };
    // Two services, because each has its own cache: with one, the second reading of the lessons
    // would merely return the first.
    AttendancesDataService alone(*service);
    AttendancesDataService afterSums(*service);
    // Student 0 has a late entry and a status, student 1 a written remark, and student 2 nothing,
    // so an empty result is compared too.
    for (int student : {0, 1, 2}) {
        SCOPED_TRACE(student);
        afterSums.GetStudentAttendanceSumAggregate(course, Of(student));
        const auto expected = alone.GetNoteworthyStudentLessonsAggregate(course, students[student]);
        const auto read = afterSums.GetNoteworthyStudentLessonsAggregate(course, students[student]);
        EXPECT_EQ(lessonIds(*read), lessonIds(*expected));
        // Stops the test if the lengths differ, since the loop indexes both lists.
        ASSERT_EQ(read->Lessons.size(), expected->Lessons.size());
        for (size_t i = 0; i < read->Lessons.size(); ++i) {
            EXPECT_EQ(read->Lessons[i].RemarkText, expected->Lessons[i].RemarkText);
        }
    }
    // Spells out the lessons, because the comparison above would also pass if both services were
    // wrong in the same way.
    EXPECT_EQ(lessonIds(*alone.GetNoteworthyStudentLessonsAggregate(course, students[0])),
              (QList<int>{first.id, doubled.id}));

    // Reads the sums right before the change, so that the attendances they found are at hand and
    // would be out of date if the commit went unnoticed. The third lesson held nothing for this
    // student until then.
    afterSums.GetStudentAttendanceSumAggregate(course, Of(0));
    Apply([&](DataService& s) { s.UpdateAttendanceRemark(memberships[0].id, third.id, 0, u"new"_s); });
    EXPECT_EQ(lessonIds(*afterSums.GetNoteworthyStudentLessonsAggregate(course, students[0])),
              (QList<int>{first.id, doubled.id, third.id}))
        << "a change since the sums is read";
}

TEST_F(QueryServicesTest, IconsAreTheNineteenChoicesAndInfoIsKnownButNotOffered)
{
    AttendancesDataService attendances(*service);
    const QList<RemarkStatusIcon>& icons = attendances.GetIcons();
    ASSERT_EQ(icons.size(), 19);
    EXPECT_EQ(icons.first().Name, u"star"_s);
    EXPECT_EQ(icons.last().Name, u"art"_s);
    EXPECT_EQ(icons.last().Icon, QString(QChar(0xE2B1)));
    // The lookup wants the exact key: Star with a capital finds nothing, like an unknown key or
    // none at all, and each of these gives an empty text rather than an error.
    const struct
    {
        std::optional<QString> key;
        QString glyph;
    } cases[] = {
        {u"info"_s, QString(QChar(0xE783))}, {u"star"_s, QString(QChar(0xE1CE))}, {u"Star"_s, QString()},
        {u"unknown"_s, QString()},           {std::nullopt, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(attendances.GetRemarkStatusIconText(c.key), c.glyph)
            << c.key.value_or(u"(none)"_s).toStdString();
    }
    // The text lookup above knows info, but this one searches the offered icons and comes back
    // without a result.
    RemarkStatus info;
    info.icon = u"info"_s;
    EXPECT_FALSE(attendances.GetRemarkStatusIcon(info)) << "not among the choices";
}

TEST_F(QueryServicesTest, CourseTreesListEveryCurrentChainAndEachStudentsTerms)
{
    // Makes two chains: course continued by newer, and the hidden course on its own.
    const Course newer = Continue(course, u"Math 2"_s);
    Course hidden = AddCourse(u"Hidden"_s);
    hidden.isHidden = true;
    service->UpdateObject(hidden);
    Student late;
    late.firstName = u"Late"_s;
    late.lastName = u"Comer"_s;
    service->InsertObject(late);
    Join(late, newer);

    CourseDataService courses(*service);
    const auto tree = courses.GetCourseTree();
    ASSERT_EQ(tree->Courses.size(), 2u);
    // A chain is listed under its newest course, and its Terms run from the oldest to the newest.
    EXPECT_EQ(tree->Courses[0]->Course.id, newer.id);
    EXPECT_EQ(tree->Courses[0]->TermTitle, u"Running course"_s);
    ASSERT_EQ(tree->Courses[0]->Terms.size(), 2u);
    EXPECT_EQ(tree->Courses[0]->Terms[0]->Course.id, course.id);
    EXPECT_EQ(tree->Courses[0]->Terms[1]->Course.id, newer.id) << "the chain ends with the course itself";
    EXPECT_TRUE(tree->Courses[0]->Terms[0]->TermTitle.contains(u" - "_s))
        << tree->Courses[0]->Terms[0]->TermTitle.toStdString();
    EXPECT_EQ(tree->Courses[1]->Course.id, hidden.id) << "hidden courses are listed";
    EXPECT_EQ(courses.GetCourseTree(), tree);
    // The tree titles its terms from the periods of all courses read at once, each as it is titled
    // alone.
    for (const auto& chain : tree->Courses) {
        EXPECT_EQ(chain->TermTitle, courses.GetTermTitle(chain->Course));
        for (const auto& term : chain->Terms) {
            EXPECT_EQ(term->TermTitle, courses.GetTermTitle(term->Course)) << term->Course.id;
        }
    }

    // Ada was only in the older term.
    const auto adas = courses.GetCourseTree(students[0]);
    ASSERT_EQ(adas->Courses.size(), 1u);
    EXPECT_EQ(adas->Courses[0]->Course.id, newer.id);
    // The entry stands for the newer course, which Ada has not joined, while Terms holds just the
    // term she was in.
    EXPECT_FALSE(adas->Courses[0]->IsMember);
    ASSERT_EQ(adas->Courses[0]->Terms.size(), 1u);
    EXPECT_EQ(adas->Courses[0]->Terms[0]->Course.id, course.id);

    CourseMembershipDataService memberships(*service, courses);
    const auto all = memberships.GetAllStudents();
    // The fixture's three students and the one added above, who comes last.
    ASSERT_EQ(all.size(), 4);
    EXPECT_TRUE(all[3]->CourseTree.Courses[0]->IsMember);
    EXPECT_EQ(memberships.GetStudentCourse(late), all[3]);

    Join(students[0], newer); // outside a transaction memory follows at once
    EXPECT_TRUE(courses.GetCourseTree(students[0])->Courses[0]->IsMember);
    // The membership of another student changed, yet the aggregate of this one is built again too.
    EXPECT_NE(memberships.GetStudentCourse(late), all[3]);
}

TEST_F(QueryServicesTest, TheScheduleHidesBlockedLessonsAndOldAppointmentsBeforeTheFirstLesson)
{
    // Fixes the time between the two appointments that follow: 1 February is past and dropped,
    // while 20 February is still ahead and kept, although both lie before the first lesson on 2
    // March.
    DateTime::SetClock([] { return DateTime(2026, 2, 10, 12, 0, 0, 0, DateTimeKind::Utc); });
    const AppointmentRule plain = AddRule(Course());
    const Appointment old = AddLesson(plain, DateTime(2026, 2, 1));
    const Appointment upcoming =
        AddLesson(plain, DateTime(2026, 2, 20)); // before the first lesson, after today
    const AppointmentRule holidays = AddRule(Course(), true);
    // Lies on the day of the double lesson and comes from a blocking rule, so that lesson
    // disappears from the schedule while the holiday itself is listed.
    const Appointment holiday = AddLesson(holidays, doubled.firstDay);

    ScheduleDataService schedule(*service);
    const auto entries = schedule.GetAllNotBlockedAppointments();
    // Removes the fixed time before any assertion, because a failing ASSERT leaves the test at
    // once and later tests would then run on that date.
    DateTime::SetClock({});
    QList<int> ids;
    for (const auto& entry : entries) {
        ids << entry->Appointment.id;
        // Lessons of a course come as the derived type and other appointments as the base, so the
        // type has to agree with the course key.
        EXPECT_EQ(dynamic_cast<const CourseLessonAggregate*>(entry.get()) != nullptr,
                  entry->Appointment.courseFK.has_value());
    }
    // An ASSERT, since entries[1] is read below and must exist.
    ASSERT_EQ(ids, (QList<int>{upcoming.id, first.id, holiday.id}))
        << "the blocked lesson and the old appointment are left out";
    EXPECT_EQ(dynamic_cast<const CourseLessonAggregate&>(*entries[1]).Course->id, course.id);
    Q_UNUSED(old);
}

} // namespace
