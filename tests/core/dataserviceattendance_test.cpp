/*
 * Tests how DataService stores, counts and lists attendances, the rows that tie a course
 * membership to a lesson. Attendance changes run as lambdas inside Apply, one batch per call, and
 * a batch that throws leaves nothing behind. Results are then checked either through the service's
 * reads or straight from the tables. Several tests compare a bulk read with the read for one
 * student or attendance, then pin a worked number so that both cannot be wrong together. An
 * attendance id of 0 means the row is to be found by membership and lesson, and made if there is
 * none.
 */
#include "lessonsfixture.h"

#include "core/requirerow.h"

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

class AttendanceTest : public test::LessonsFixture
{
protected:
    // The base set-up has to come first, because AddLesson and rule are inherited from it. The two
    // lessons differ in the last argument: true makes a double lesson, which the weighted counts
    // below treat as two.
    void SetUp() override
    {
        LessonsFixture::SetUp();
        single = AddLesson(rule, DateTime(2026, 3, 2));
        doubled = AddLesson(rule, DateTime(2026, 3, 3), true);
    }
    // Runs one status change as its own batch and returns the attendance the service hands back.
    // The member argument is an index into memberships, not an id. With the default attendanceId
    // of 0 the row is addressed by membership and lesson alone.
    Attendance SetStatus(int member, const Appointment& lesson, AttendanceStatusEnum status,
                         int attendanceId = 0)
    {
        return Apply([&](DataService& s) {
            return s.SetAttendanceStatus(memberships[member].id, lesson.id, attendanceId, status);
        });
    }
    // Reads the whole attendance table, across members and lessons. Its size therefore also
    // reveals rows made by mistake, while index 0 is only a sure pick when the table holds a
    // single row.
    QList<Attendance> Stored() const { return Tables().attendances.Get()->toList(); }

    Appointment single;
    Appointment doubled;
};

TEST_F(AttendanceTest, FirstChangeStoresTheRowAndALaterBatchUpdatesIt)
{
    SetStatus(0, single, AttendanceStatusEnum::Late);
    ASSERT_EQ(Stored().size(), 1);
    EXPECT_EQ(Stored()[0].attendancestatusFK, u"late"_s);
    // A stored row has IsNew cleared; the lesson list test at the end relies on the same flag to
    // tell stored rows from ones merely filled in.
    EXPECT_FALSE(Stored()[0].IsNew);

    SetStatus(0, single, AttendanceStatusEnum::Present);
    ASSERT_EQ(Stored().size(), 1) << "the row made on demand is found again, not made twice";
    EXPECT_EQ(Stored()[0].attendancestatusFK, u"present"_s) << "present keeps the row";
}

TEST_F(AttendanceTest, EachFieldChangesAloneOnAStoredRow)
{
    const Attendance late = SetStatus(0, single, AttendanceStatusEnum::Late);
    const int id = Stored()[0].id;
    // Each field is changed in a batch of its own against the same id, so a change that wrote back
    // defaults for the other fields would undo an earlier one and show up in the checks below.
    Apply([&](DataService& s) { s.ChangeHomeworkMissing(memberships[0].id, single.id, id, true); });
    Apply([&](DataService& s) { s.UpdateAttendanceMinutesLate(memberships[0].id, single.id, id, 7); });
    Apply([&](DataService& s) { s.UpdateAttendanceRemark(memberships[0].id, single.id, id, u"slept"_s); });
    Apply([&](DataService& s) { s.ChangeMaterialMissing(memberships[0].id, single.id, id, true); });
    ASSERT_EQ(Stored().size(), 1);
    const Attendance row = Stored()[0];
    EXPECT_EQ(row.attendancestatusFK, u"late"_s);
    EXPECT_TRUE(row.homeworkMissing);
    EXPECT_TRUE(row.materialsMissing);
    EXPECT_EQ(row.minutesLate, 7);
    EXPECT_EQ(row.remark, u"slept"_s);
    Q_UNUSED(late);
}

TEST_F(AttendanceTest, HomeworkFlagOnAStudentWithoutRowInsertsAPresentRow)
{
    // The id is 0 and member 1 has no row yet, so setting the flag has to create one. Its status
    // must come out as present, since nothing else was said about the student.
    Apply([&](DataService& s) { s.ChangeHomeworkMissing(memberships[1].id, single.id, 0, true); });
    ASSERT_EQ(Stored().size(), 1);
    EXPECT_EQ(Stored()[0].attendancestatusFK, u"present"_s);
    EXPECT_TRUE(Stored()[0].homeworkMissing);
}

TEST_F(AttendanceTest, MissingRowsAreMadeForTheOthersOnly)
{
    // Member 1 gets a row beforehand, so the call below should add two rows to reach three. If it
    // made one for member 1 as well there would be four, and if it overwrote that row its late
    // status would be lost.
    SetStatus(1, single, AttendanceStatusEnum::Late);
    Apply([&](DataService& s) { s.CreateMissingAttendances(course.id, single.id); });
    ASSERT_EQ(Stored().size(), 3);
    for (int member = 0; member < 3; ++member) {
        const auto row = service->GetAttendance(memberships[member], single, false);
        ASSERT_TRUE(row) << member;
        EXPECT_EQ(row->attendancestatusFK, member == 1 ? u"late"_s : u"present"_s) << member;
    }
}

TEST_F(AttendanceTest, UnknownRowsFailAndRollBack)
{
    // Each case names one id that does not exist, 999, and keeps its other ids valid, so the error
    // can only come from the lookup the case is named after.
    const struct
    {
        const char* name;
        std::function<void(DataService&)> work;
    } cases[] = {
        {"attendance id",
         [&](DataService& s) {
             s.SetAttendanceStatus(memberships[0].id, single.id, 999, AttendanceStatusEnum::Late);
         }},
        {"membership",
         [&](DataService& s) { s.SetAttendanceStatus(999, single.id, 0, AttendanceStatusEnum::Late); }},
        {"appointment", [&](DataService& s) { s.ChangeHomeworkMissing(memberships[0].id, 999, 0, true); }},
        {"course", [&](DataService& s) { s.CreateMissingAttendances(999, single.id); }},
        {"remark status", [&](DataService& s) { s.AddAttendanceRemark(999, single.id, memberships[0].id); }},
    };
    for (const auto& c : cases) {
        // The valid change for member 2 and the failing call share one batch on purpose: only then
        // does the empty table below prove that the throw undid work already done. It also means
        // each case starts from an empty table.
        EXPECT_THROW(Apply([&](DataService& s) {
                         s.SetAttendanceStatus(memberships[2].id, single.id, 0,
                                               AttendanceStatusEnum::Missing);
                         c.work(s);
                     }),
                     RecordNotFoundError)
            << c.name;
        EXPECT_TRUE(Stored().isEmpty()) << c.name << ": the first change of the batch is rolled back";
    }
}

TEST_F(AttendanceTest, CountsWeighAbsencesAtDoubleLessons)
{
    // The double lesson makes the missing row weigh 2 and the single one makes the excused row
    // weigh 1, so missing is 2 + 1 = 3, of which 2 are without excuse and 1 with. The late row
    // also sits at a double lesson but still counts 1.
    const Attendance missing = SetStatus(0, doubled, AttendanceStatusEnum::Missing);
    const Attendance excused = SetStatus(0, single, AttendanceStatusEnum::Excused);
    const Appointment third = AddLesson(rule, DateTime(2026, 3, 4), true);
    const Attendance late = SetStatus(0, third, AttendanceStatusEnum::Late);
    const QList<Attendance> rows = service->GetAttendances(memberships[0], false);
    ASSERT_EQ(rows.size(), 3);

    const struct
    {
        const char* name;
        // A pointer to a const member function lets one loop run all the counters, so each of them
        // must keep exactly this signature to fit in the table.
        int (DataService::*count)(const QList<Attendance>&) const;
        int expected;
    } cases[] = {
        {"missing", &DataService::GetMissingCount, 3},
        {"missing without excuse", &DataService::GetMissingNoExcuseCount, 2},
        {"missing with excuse", &DataService::GetMissingWithExcuseCount, 1},
        {"late, never weighted", &DataService::GetLateCount, 1},
        {"late excused", &DataService::GetLateExcusedCount, 0},
        {"no homework", &DataService::GetNoHomeworkCount, 0},
    };
    for (const auto& c : cases) {
        // The ->* operator needs a raw pointer on its left, hence service.get(), and the
        // parentheses are required because a call binds tighter than ->*.
        EXPECT_EQ((service.get()->*c.count)(rows), c.expected) << c.name;
    }
    Q_UNUSED(missing);
    Q_UNUSED(excused);
    Q_UNUSED(late);
}

TEST_F(AttendanceTest, StatisticCountsPresenceTwiceAtDoubleLessonsButLatenessOnce)
{
    SetStatus(0, single, AttendanceStatusEnum::Present);
    SetStatus(0, doubled, AttendanceStatusEnum::Present);
    const Appointment third = AddLesson(rule, DateTime(2026, 3, 4), true);
    SetStatus(0, third, AttendanceStatusEnum::Late);
    // The id is 0 although the row exists, so the minutes must land on the late row found by
    // membership and lesson. A second row made here would disturb the amounts checked below.
    Apply([&](DataService& s) { s.UpdateAttendanceMinutesLate(memberships[0].id, third.id, 0, 12); });

    const QList<AttendanceStateStatistic> statistic = service->GetStateStatistic(memberships[0]);
    ASSERT_EQ(statistic.size(), 2);
    EXPECT_EQ(statistic[0].attendancestatusFK, u"present"_s);
    // One for the single lesson plus two for the double lesson.
    EXPECT_EQ(statistic[0].amount, 3);
    EXPECT_EQ(statistic[1].attendancestatusFK, u"late"_s);
    EXPECT_EQ(statistic[1].amount, 1);
    EXPECT_EQ(statistic[1].minutesLateSum, 12);
    EXPECT_EQ(statistic[1].coursemembershipFK, memberships[0].id);
}

// The grid counts all its rows in one pass: each membership gets its own attendances' counts, as
// it would alone, and one without attendances (or not asked for) gets none.
TEST_F(AttendanceTest, StatisticsOfSeveralMembershipsEachCountTheirOwnAttendances)
{
    // Members 0 and 1 get the same two statuses with the lessons swapped, so their counts differ:
    // member 0 has present 1 and late 1, member 1 has late 1 and present 2. Mixing up the two
    // memberships would therefore be noticed.
    SetStatus(0, single, AttendanceStatusEnum::Present);
    SetStatus(0, doubled, AttendanceStatusEnum::Late);
    SetStatus(1, single, AttendanceStatusEnum::Late);
    SetStatus(1, doubled, AttendanceStatusEnum::Present);
    SetStatus(2, doubled, AttendanceStatusEnum::Present);

    const QHash<int, QList<AttendanceStateStatistic>> both =
        service->GenerateAttendanceStateStatistics(QSet<int>{memberships[0].id, memberships[1].id});
    EXPECT_EQ(both.size(), 2) << "the third membership was not asked for";
    EXPECT_FALSE(both.contains(memberships[2].id));
    // Turns the groups into one line of text, so that a comparison covers status, amount,
    // membership and the order of the groups at once, and a failure prints readably.
    const auto describe = [](const QList<AttendanceStateStatistic>& groups) {
        QStringList text;
        for (const AttendanceStateStatistic& group : groups) {
            text << u"%1 %2 %3"_s.arg(group.attendancestatusFK)
                        .arg(group.amount)
                        .arg(group.coursemembershipFK);
        }
        return text.join(u", "_s).toStdString();
    };
    for (const int member : {0, 1}) {
        EXPECT_EQ(describe(both.value(memberships[member].id)),
                  describe(service->GenerateAttendanceStateStatistics(memberships[member])))
            << "membership " << member;
    }
    const std::string second = std::to_string(memberships[1].id);
    EXPECT_EQ(describe(both.value(memberships[1].id)), "late 1 " + second + ", present 2 " + second)
        << "late once, present twice at the double lesson";

    // The id 9999 belongs to no membership with attendances. It is skipped without an error, and
    // comparing the full key list shows that no empty entry is left for it.
    const QHash<int, QList<AttendanceStateStatistic>> third =
        service->GenerateAttendanceStateStatistics(QSet<int>{memberships[2].id, 9999});
    EXPECT_EQ(third.keys(), QList<int>{memberships[2].id}) << "a membership without attendances has no entry";
}

TEST_F(AttendanceTest, RemarkTellsWhatMakesAnAttendanceNoteworthy)
{
    const RemarkStatus star =
        Apply([](DataService& s) { return s.CreateRemarkStatus(u"Star"_s, true, u"star"_s); });
    Attendance stored = SetStatus(0, single, AttendanceStatusEnum::Present);
    stored = *service->GetAttendance(memberships[0], single, false);
    // The attendance is present and has no remark text or flags, so the attached remark status is
    // the only thing that can make HasRemark return true in the last case below.
    const Attendance withRemarkStatus =
        Apply([&](DataService& s) { return s.AddAttendanceRemark(star, stored); });

    Attendance present;
    present.attendancestatusFK = u"present"_s;
    // Works on a copy of the plain present attendance, so each case differs from it in just the
    // one change it names and cases cannot affect one another.
    const auto with = [&](auto change) {
        Attendance a = present;
        change(a);
        return a;
    };
    // Minutes late on a present row and an empty remark text do not count as noteworthy. A status
    // other than present, either missing flag, a non-empty text or an attached remark status is
    // enough alone.
    const struct
    {
        const char* name;
        Attendance attendance;
        bool expected;
    } cases[] = {
        {"present", present, false},
        {"only minutes late", with([](Attendance& a) { a.minutesLate = 5; }), false},
        {"empty remark", with([](Attendance& a) { a.remark = u""_s; }), false},
        {"excused", with([](Attendance& a) { a.attendancestatusFK = u"excused_absent"_s; }), true},
        {"homework", with([](Attendance& a) { a.homeworkMissing = true; }), true},
        {"material", with([](Attendance& a) { a.materialsMissing = true; }), true},
        {"remark", with([](Attendance& a) { a.remark = u"x"_s; }), true},
        {"one remark status", withRemarkStatus, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(service->HasRemark(c.attendance), c.expected) << c.name;
    }
}

// The course's read gives each student the noteworthy attendances the read of that student alone
// gives, and no student of another course or without any.
TEST_F(AttendanceTest, TheCoursesNoteworthyAttendancesAreEachStudentsOwn)
{
    const RemarkStatus star =
        Apply([](DataService& s) { return s.CreateRemarkStatus(u"Star"_s, true, u"star"_s); });
    // Student 0 ends up with two noteworthy rows, late and excused. Student 1 has two present
    // rows, of which only the one with the remark status counts, and student 2 has none.
    SetStatus(0, single, AttendanceStatusEnum::Late);
    SetStatus(0, doubled, AttendanceStatusEnum::Excused);
    SetStatus(1, single, AttendanceStatusEnum::Present);
    Apply([&](DataService& s) {
        return s.AddAttendanceRemark(star, *s.GetAttendance(memberships[1], single, false));
    });
    SetStatus(1, doubled, AttendanceStatusEnum::Present);
    const Course other = AddCourse(u"Art"_s);
    // Student 0 also joins the other course, which has no attendances, so the last check fails if
    // rows are picked by student without regard to the course.
    Join(students[0], other);

    const QHash<int, QList<Attendance>> all = service->GetAttendancesWithRelevantInfo(course);
    for (const Student& student : students) {
        const QList<Attendance> alone = service->GetAttendancesWithRelevantInfo(course, student);
        EXPECT_EQ(all.value(student.id), alone) << student.firstName.value_or(QString()).toStdString();
        // Checked separately because value() returns an empty list for an absent key too; a
        // student without noteworthy rows must have no entry at all.
        EXPECT_EQ(all.contains(student.id), !alone.isEmpty());
    }
    EXPECT_EQ(all.value(students[0].id).size(), 2);
    EXPECT_EQ(all.value(students[1].id).size(), 1) << "the present lesson with a remark status only";
    EXPECT_TRUE(service->GetAttendancesWithRelevantInfo(other).isEmpty());
}

TEST_F(AttendanceTest, RemarkStatusesAttachOnceToggleAndGoWithTheirStatus)
{
    const RemarkStatus star =
        Apply([](DataService& s) { return s.CreateRemarkStatus(u"Star"_s, true, u"star"_s); });
    const RemarkStatus talk =
        Apply([](DataService& s) { return s.CreateRemarkStatus(u"Talk"_s, false, {}); });
    // The arguments are remark status, lesson and membership ids, all plain integers, so a swapped
    // order would still compile. No attendance exists yet, and the call makes the row that
    // Stored().at(0) reads below.
    Apply([&](DataService& s) { s.AddAttendanceRemark(star.id, single.id, memberships[0].id); });
    Apply([&](DataService& s) { s.AddAttendanceRemark(star.id, single.id, memberships[0].id); });
    ASSERT_EQ(Tables().attendanceRemarks.Get()->size(), 1) << "the same status is attached once";
    const Attendance attendance = Stored().at(0);

    // The toggle returns true when it attached the status and false when it took it off, so the
    // attendance goes from one status to two and back to one.
    EXPECT_TRUE(Apply([&](DataService& s) { return s.ToggleAttendanceRemark(attendance.id, talk); }));
    EXPECT_EQ(service->GetRemarkStatuses(attendance).size(), 2);
    EXPECT_FALSE(Apply([&](DataService& s) { return s.ToggleAttendanceRemark(attendance.id, talk); }));
    EXPECT_EQ(service->GetRemarkStatuses(attendance).size(), 1);
    EXPECT_EQ(service->GetAttendanceRemarksSum(students[0], memberships[0], star), 1);

    // Removing an unknown status is silently accepted, whereas adding one throws
    // RecordNotFoundError, as the rollback test shows.
    Apply([&](DataService& s) { s.RemoveAttendanceRemark(999, attendance.id); }); // no such status: nothing
    EXPECT_EQ(Tables().attendanceRemarks.Get()->size(), 1);
    Apply([&](DataService& s) { s.UpdateRemarkStatus(star.id, u"Gold"_s, false, u"check"_s); });
    EXPECT_EQ(Tables().remarkStatuses.Get()->at(0).title, u"Gold"_s);
    EXPECT_EQ(Tables().remarkStatuses.Get()->at(0).icon, u"check"_s);
    // Only the star attachment is left by now, as talk was toggled off, so an empty attachment
    // table means that deleting the status removed its attachments too.
    Apply([&](DataService& s) { s.DeleteRemarkStatus(star.id); });
    EXPECT_TRUE(Tables().attendanceRemarks.Get()->isEmpty());
    EXPECT_TRUE(service->GetRemarkStatuses(attendance).isEmpty());
}

// The answers for many attendances at once are those for each alone: a status given in two
// lessons counts twice, one given to another student not at all, and an attendance lists its
// statuses in the order of the statuses, whatever order they were given in.
TEST_F(AttendanceTest, RemarkStatusesAndSumsForManyAttendancesAreThoseForEachAlone)
{
    const RemarkStatus star =
        Apply([](DataService& s) { return s.CreateRemarkStatus(u"Star"_s, true, u"star"_s); });
    const RemarkStatus talk =
        Apply([](DataService& s) { return s.CreateRemarkStatus(u"Talk"_s, false, {}); });
    const RemarkStatus late =
        Apply([](DataService& s) { return s.CreateRemarkStatus(u"Late"_s, false, {}); });
    // The entries hold references to the statuses and lessons above, so those must outlive the
    // array. Talk is given before star, and late before talk, the reverse of the order in which
    // the statuses were created.
    const struct
    {
        const RemarkStatus& status;
        const Appointment& lesson;
        int member;
    } given[] = {
        {talk, single, 0}, {star, single, 0}, {star, doubled, 0}, {late, doubled, 1}, {talk, doubled, 1},
    };
    for (const auto& remark : given) {
        Apply([&](DataService& s) {
            s.AddAttendanceRemark(remark.status.id, remark.lesson.id, memberships[remark.member].id);
        });
    }
    // One more attendance without any status.
    SetStatus(2, single, AttendanceStatusEnum::Late);
    // The five remarks fall on three attendances: member 0 at each lesson and member 1 at the
    // double one. The late row of member 2 makes four.
    const QList<Attendance> attendances = Stored();
    ASSERT_EQ(attendances.size(), 4);

    const QHash<std::int32_t, QList<RemarkStatus>> statuses = service->GetRemarkStatuses(attendances);
    // The attendance without a status has an entry as well, with an empty list, unlike the
    // statistics by membership, which leave such keys out.
    EXPECT_EQ(statuses.size(), attendances.size());
    for (const Attendance& attendance : attendances) {
        QStringList titles;
        for (const RemarkStatus& status : statuses.value(attendance.id)) {
            titles << status.title.value_or(QString());
        }
        QStringList alone;
        for (const RemarkStatus& status : service->GetRemarkStatuses(attendance)) {
            alone << status.title.value_or(QString());
        }
        EXPECT_EQ(titles, alone) << "attendance " << attendance.id;
    }
    for (int member = 0; member < 3; ++member) {
        const QHash<std::int32_t, int> sums = service->GetAttendanceRemarksSums(memberships[member]);
        for (const RemarkStatus& status : {star, talk, late}) {
            // A status the student never got may be absent from the sums, since value() then gives
            // 0, the same as the single count.
            EXPECT_EQ(sums.value(status.id),
                      service->GetAttendanceRemarksSum(students[member], memberships[member], status))
                << "member " << member << ", " << status.title->toStdString();
        }
    }
    // Star was given to member 0 once in each lesson. The double lesson does not weigh double
    // here, otherwise the sum would be 3.
    EXPECT_EQ(service->GetAttendanceRemarksSums(memberships[0]).value(star.id), 2);
}

TEST_F(AttendanceTest, NotableRowsAreTheLateAndUnexcusedOnes)
{
    // Of the four rows only Late and Missing are expected back; the two excused variants are left
    // out.
    SetStatus(0, single, AttendanceStatusEnum::Late);
    SetStatus(1, single, AttendanceStatusEnum::Excused);
    SetStatus(2, single, AttendanceStatusEnum::ExcusedLate);
    SetStatus(1, doubled, AttendanceStatusEnum::Missing);
    const QList<NotableStateAttendances> rows = service->GetNotableStateAttendances();
    ASSERT_EQ(rows.size(), 2);
    QList<int> lessons;
    for (const auto& row : rows) {
        EXPECT_EQ(row.courseId, course.id);
        lessons << row.appointmentId;
    }
    // Sorting makes the check independent of the order of the rows. The expected list relies on
    // single having the lower id, as it is added first in SetUp.
    std::sort(lessons.begin(), lessons.end());
    EXPECT_EQ(lessons, (QList<int>{single.id, doubled.id}));

    // A row of another course is left out rather than failing the whole list.
    QList<NotableStateAttendances> withForeign = rows;
    NotableStateAttendances foreign;
    foreign.courseId = 999;
    foreign.appointmentId = single.id;
    foreign.attendanceId = 12345;
    withForeign.append(foreign);
    const auto pairs = service->GetStudentsAndAttendances(course, withForeign);
    ASSERT_EQ(pairs.size(), 2);
    for (const auto& pair : pairs) {
        // The two notable rows belong to members 0 and 1, so the membership on the attendance
        // decides which student must be paired with it.
        EXPECT_EQ(pair.Student.id,
                  pair.Attendance.coursemembershipFK == memberships[0].id ? students[0].id : students[1].id);
    }
}

TEST_F(AttendanceTest, LessonListPairsEveryMemberInStudentOrderWithoutWriting)
{
    SetStatus(1, single, AttendanceStatusEnum::Late);
    // What the students have in another lesson is not theirs in this one.
    SetStatus(0, doubled, AttendanceStatusEnum::Missing);
    SetStatus(1, doubled, AttendanceStatusEnum::Excused);
    // Has to be set before the read, because the checks by index expect Ada, Alan and Grace in
    // that order.
    settings.m_SortByFirstName = true;
    const qsizetype stored = Stored().size();
    const auto pairs = service->GetAttendances(course, single);
    ASSERT_EQ(pairs.size(), 3);
    EXPECT_EQ(pairs[0].first.firstName, u"Ada"_s);
    EXPECT_EQ(pairs[1].first.firstName, u"Alan"_s);
    EXPECT_EQ(pairs[2].first.firstName, u"Grace"_s);
    // Ada has no row for this lesson, so her attendance is a fresh one made for the list. Her
    // missing row from the double lesson must not be shown in its place.
    EXPECT_TRUE(pairs[0].second.IsNew);
    EXPECT_FALSE(pairs[1].second.IsNew);
    EXPECT_EQ(pairs[1].second.attendancestatusFK, u"late"_s);
    for (const auto& [student, attendance] : pairs) {
        EXPECT_EQ(attendance.appointmentFK, single.id) << student.firstName.value_or(QString()).toStdString();
    }
    // Two of the three members have no row for this lesson, so storing the filled-in ones would
    // raise the count from 3 to 5.
    EXPECT_EQ(Stored().size(), stored);
}

} // namespace
