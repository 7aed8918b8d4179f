/*
 * Tests how the data service creates, changes, finds and removes grading records. Apply runs a
 * group of service calls as one batch and returns what they return; the tests then look at the
 * in-memory tables or at the records of a node. The fixture's three students are addressed by
 * index, and their ids or memberships are looked up from it, because some calls take student ids
 * and others membership ids. Where a call has no lesson to take a date from, the fixed clock
 * decides the date of the new record.
 */
#include "core/storeerrors.h"
#include "gradingfixture.h"

using namespace Qt::StringLiterals;
using namespace vellora;
using namespace vellora::test;

namespace {

class GradeRecordTest : public GradingStoreTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the clock set below is the one that holds during the
        // test.
        GradingStoreTest::SetUp();
        // Today is 1 June 2026 in Berlin.
        DateTime::SetClock([] { return DateTime(2026, 6, 1, 10, 0, 0, 0, DateTimeKind::Utc); });
    }

    // Finds the attendance row that joins this lesson to the student's membership. The student is
    // a fixture index, not an id, and an empty result means that no row has been made.
    std::optional<Attendance> AttendanceOf(const Appointment& appointment, int student) const
    {
        for (const Attendance& a : *service->Tables().attendances.Get()) {
            if (a.appointmentFK == appointment.id && a.coursemembershipFK == memberships[student].id) {
                return a;
            }
        }
        return std::nullopt;
    }

    // The students (by fixture index) holding a record of the node, in record order.
    QList<int> GradedStudents(const GradingCriteria& node) const
    {
        // A student with two records is listed twice, so comparing this list also catches
        // duplicates.
        QList<int> graded;
        for (const GradingRecord& record : RecordsOf(node)) {
            for (int i = 0; i < memberships.size(); ++i) {
                if (memberships[i].id == record.coursemembershipFK) {
                    graded << i;
                }
            }
        }
        return graded;
    }

    // Turns fixture indexes into student ids, as AddNewGrade, ContinueGrade and the batch calls
    // expect them. UpdateGrade and its relatives take membership ids instead.
    QList<int> Ids(std::initializer_list<int> indexes) const
    {
        QList<int> ids;
        for (int i : indexes) {
            ids << students[i].id;
        }
        return ids;
    }
};

TEST_F(GradeRecordTest, ANewTestInALessonGradesThePresentAndOnRequestTheAbsent)
{
    struct Case
    {
        // Without the flag the absent Cleo is left out, which gives students 0 and 1; with it she
        // gets a record too.
        bool gradeMissingStudents;
        QList<int> graded;
    };
    for (const Case& c : {Case{false, {0, 1}}, Case{true, {0, 1, 2}}}) {
        SCOPED_TRACE(c.gradeMissingStudents);
        // Each case in a lesson of its own.
        const Appointment lesson = c.gradeMissingStudents ? secondLesson : this->lesson;
        // Taken from the lesson, since a record made in a lesson is dated by the lesson's day and
        // not by today's.
        const DateTime day = lesson.firstDay;
        // Ada has no attendance row, Alan is present, Cleo is absent without excuse.
        NewAttendance(lesson, 1, AttendanceStatusEnum::Present);
        NewAttendance(lesson, 2, AttendanceStatusEnum::Missing);
        // All three students are asked for in both cases, so the flag alone decides about Cleo.
        // The two -1 stand for no grading key and no maximum of points, and the last number is the
        // weight.
        const AddNewGradeResult result = Apply([&] {
            return service->AddNewGrade(tests.id, u"Test 1"_s, lesson.id, Ids({0, 1, 2}), course.id,
                                        c.gradeMissingStudents, -1, -1, 2);
        });
        EXPECT_TRUE(result.RecordsCreated);
        EXPECT_EQ(result.GradingCriteria.title, u"Test 1"_s);
        EXPECT_EQ(result.GradingCriteria.weight, 2);
        EXPECT_EQ(result.GradingCriteria.gradingsystemFK, scale);
        EXPECT_FALSE(result.GradingCriteria.gradingKeyFk);
        EXPECT_EQ(GradedStudents(result.GradingCriteria), c.graded);
        // A student without an attendance row counts as present, and the service writes that row
        // so that the new record has one to refer to.
        const auto ada = AttendanceOf(lesson, 0);
        ASSERT_TRUE(ada) << "an attendance row is made for Ada";
        EXPECT_EQ(AttendanceStatusExtensions::GetAttendanceStatus(ada->attendancestatusFK),
                  AttendanceStatusEnum::Present);
        for (const GradingRecord& record : RecordsOf(result.GradingCriteria)) {
            EXPECT_EQ(record.date, day);
            // The new records are empty places for grades: neither a grade nor points are filled
            // in yet.
            EXPECT_FALSE(record.grade);
            EXPECT_FALSE(record.Points);
            ASSERT_TRUE(record.attendanceFK);
        }
        // Ada's record is the first one, and it has to point to the very row that was made for
        // her.
        EXPECT_EQ(RecordsOf(result.GradingCriteria).value(0).attendanceFK, ada->id);
    }
}

TEST_F(GradeRecordTest, ANewTestWithoutStudentsGradesTheWholeCourseAndNamesItAfterTheCategory)
{
    // The title made up for an unnamed test depends on the language, so it is fixed before the
    // call.
    LocalizedStrings::SetLanguage(u"de"_s);
    const AddNewGradeResult result =
        Apply([&] { return service->AddNewGrade(tests.id, {}, lesson.id, {}, course.id, false, -1, -1, 1); });
    EXPECT_EQ(result.GradingCriteria.title, u"Note in Tests"_s);
    // An empty list of students means the whole course, not nobody.
    EXPECT_EQ(GradedStudents(result.GradingCriteria), (QList<int>{0, 1, 2}));

    // Everyone absent: no record, and the result says so.
    for (int i = 0; i < 3; ++i) {
        NewAttendance(secondLesson, i, AttendanceStatusEnum::Excused);
    }
    // The empty list again selects all three, but each of them is excused and the flag is off, so
    // nobody remains to be graded.
    const AddNewGradeResult none = Apply([&] {
        return service->AddNewGrade(tests.id, u"X"_s, secondLesson.id, {}, course.id, false, -1, -1, 1);
    });
    EXPECT_FALSE(none.RecordsCreated);
    EXPECT_TRUE(RecordsOf(none.GradingCriteria).isEmpty());
}

TEST_F(GradeRecordTest, AnItemKeepsItsOwnMaximumOnlyWhereItDiffersFromTheKeys)
{
    // This key has a maximum of 20 points of its own and the next one 40; the cases below are
    // measured against these.
    const GradingKey key = Key(u"42;34;26;18;10;0"_s, 20, false);
    const GradingKey percent = Key(u"84;68;52;36;20;0"_s, 40, true);
    struct Case
    {
        int keyId;
        int maxPoints;
        std::optional<int> stored;
    };
    // Asking for 20 matches the key, so nothing is stored and the item goes on following the key.
    // 30 and 50 differ from 20 and 40 and are stored. With -1 no maximum is asked for, so the
    // key's own applies.
    const Case cases[] = {
        {key.id, 20, std::nullopt}, {key.id, 30, 30}, {key.id, -1, std::nullopt}, {percent.id, 50, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxPoints);
        const GradingCriteria atLesson = Apply([&] {
            return service
                ->AddNewGrade(tests.id, u"T"_s, lesson.id, {}, course.id, false, c.keyId, c.maxPoints, 1)
                .GradingCriteria;
        });
        EXPECT_EQ(atLesson.gradingKeyFk, c.keyId);
        EXPECT_EQ(atLesson.gradingKeyMaxPoints, c.stored);
        // The same rule must hold for a test made at a date instead of in a lesson.
        const GradingCriteria atDate = Apply([&] {
            return service->AddNewGradeAtDate(tests.id, u"D"_s, course.id, DateTime(2026, 5, 20), c.keyId,
                                              c.maxPoints, 1);
        });
        EXPECT_EQ(atDate.gradingKeyMaxPoints, c.stored);
    }
    // Out of 0 points nothing can be graded: refused before anything is written.
    const qsizetype nodes = service->Tables().gradingCriterias.Get()->size();
    const GradingKey zero = Key(u"1;0"_s, 0, false);
    // Two ways to end up at 0 points: an explicit 0 overriding a key of 20, and -1 falling back on
    // a key whose own maximum is 0.
    for (const auto& [keyId, maxPoints] : {std::pair{key.id, 0}, std::pair{zero.id, -1}}) {
        EXPECT_THROW(Apply([&] {
                         service->AddNewGrade(tests.id, u"T"_s, lesson.id, {}, course.id, false, keyId,
                                              maxPoints, 1);
                     }),
                     ArgumentError);
        EXPECT_THROW(Apply([&] {
                         service->AddNewGradeAtDate(tests.id, u"D"_s, course.id, DateTime(2026, 5, 20), keyId,
                                                    maxPoints, 1);
                     }),
                     ArgumentError);
    }
    // The refused calls must not leave a node without records behind.
    EXPECT_EQ(service->Tables().gradingCriterias.Get()->size(), nodes);
}

TEST_F(GradeRecordTest, ANewTestAtADateGradesEveryStudentOnThatDate)
{
    const DateTime date(2026, 3, 29, 0, 0); // the day the clocks go forward
    const GradingCriteria item =
        Apply([&] { return service->AddNewGradeAtDate(tests.id, u"Essay"_s, course.id, date, -1, -1, 3); });
    EXPECT_EQ(item.weight, 3);
    EXPECT_EQ(GradedStudents(item), (QList<int>{0, 1, 2}));
    for (const GradingRecord& record : RecordsOf(item)) {
        // Midnight has to stay midnight on the same day. A detour through another time zone could
        // move it by an hour and so onto the day before.
        EXPECT_EQ(record.date, date);
        EXPECT_FALSE(record.attendanceFK);
    }
    // With no lesson there is no attendance to refer to, so in contrast to AddNewGrade no rows are
    // made.
    EXPECT_TRUE(service->Tables().attendances.Get()->isEmpty());
}

TEST_F(GradeRecordTest, ContinuingAnItemGradesTheStudentsInTheNewLesson)
{
    NewAttendance(lesson, 2, AttendanceStatusEnum::Missing);
    const GradingCriteria item = Apply([&] {
        return service->AddNewGrade(tests.id, u"T"_s, lesson.id, {}, course.id, false, -1, -1, 1)
            .GradingCriteria;
    });
    EXPECT_EQ(GradedStudents(item), (QList<int>{0, 1}));
    // Cleo is still without a record, which is why the item is offered for continuing.
    EXPECT_EQ(service->GetGradingCriteriasToContinue(course).size(), 1);

    // Cleo has no attendance row in the second lesson and therefore counts as present there,
    // although she was missing in the first.
    EXPECT_TRUE(
        Apply([&] { return service->ContinueGrade(item.id, secondLesson.id, Ids({2}), course.id, false); }));
    EXPECT_EQ(GradedStudents(item), (QList<int>{0, 1, 2}));
    // The added record bears the day of the second lesson, so the records of one item can have
    // different dates.
    EXPECT_EQ(RecordsOf(item).last().date, DateTime(2026, 5, 18));
    EXPECT_TRUE(service->GetGradingCriteriasToContinue(course).isEmpty());
    // Everyone again: a student with a record gets a second one.
    Apply([&] { return service->ContinueGrade(item.id, secondLesson.id, {}, course.id, false); });
    // Three records from before and three new ones: continuing does not skip students who were
    // graded already.
    EXPECT_EQ(RecordsOf(item).size(), 6);
}

TEST_F(GradeRecordTest, ListsTheItemsSomeButNotAllStudentsHaveARecordFor)
{
    // The item to be found lies one level deeper than the others, so the search has to go below
    // the direct children and the list of ancestors has a step more to show.
    const GradingCriteria oral = Node(tests, u"Oral"_s, true);
    const GradingCriteria some = Node(oral, u"Some"_s, false);
    const GradingCriteria all = Node(tests, u"All"_s, false);
    Node(tests, u"None"_s, false);
    // One of three students has a record for "Some", all three for "All" and nobody for "None".
    // Just the first counts as begun but unfinished.
    Record(some, 1, 2);
    for (int i = 0; i < 3; ++i) {
        Record(all, i, 1);
    }
    const QList<ContinueGradeAggregate> items = service->GetGradingCriteriasToContinue(course);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].GradingCriteria.id, some.id);
    EXPECT_EQ(items[0].MissingStudents, (QList<Student>{students[0], students[2]}));
    // The ancestors run from the nearest parent up to the root.
    EXPECT_EQ(Titles(items[0].Ancestors), (QStringList{u"Oral"_s, u"Tests"_s, u"Final score"_s}));
    // The count covers the whole course, including Alan, who has his record; the missing ones are
    // counted separately.
    EXPECT_EQ(items[0].StudentCount, 3);
    EXPECT_EQ(items[0].MissingCount, 2);
}

TEST_F(GradeRecordTest, GradesFurtherStudentsWithAPreallocatedGradeRoundedToEven)
{
    const GradingCriteria item = Node(tests, u"T"_s, false);
    const GradingRecord existing = Record(item, 0, 5);
    struct Case
    {
        std::optional<double> preallocated;
        std::optional<int> stored;
    };
    // Both halves lie exactly between two grades and go to the even neighbour, 2.5 down to 2 and
    // 3.5 up to 4. Rounding halves up would give 3 for the first. No value leaves the grade empty.
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preallocated.value_or(-1));
        // Removes what the previous case added but keeps Ada's record, so each case starts from
        // the same state.
        for (const GradingRecord& r : RecordsOf(item)) {
            if (r.id != existing.id) {
                service->DeleteObject(r);
            }
        }
        Apply([&] {
            // Ada is asked for as well but has a record. She is skipped and keeps her grade of 5,
            // unlike in ContinueGrade, which would give her a second record.
            service->GradeAdditionalStudents(Ids({0, 1}), {}, course.id, item.id, lesson.id, c.preallocated);
        });
        const QList<GradingRecord> records = RecordsOf(item);
        ASSERT_EQ(records.size(), 2) << "Ada already had one";
        EXPECT_EQ(records[0], existing);
        EXPECT_EQ(records[1].grade, c.stored);
        EXPECT_EQ(records[1].date, DateTime(2026, 5, 11));
        // Nobody entered an attendance for Alan in this test, so the row found here was made by
        // the call.
        EXPECT_EQ(records[1].attendanceFK, AttendanceOf(lesson, 1)->id);
    }
    // The grade is stored as an int, and 1e12 is far beyond its largest value of 2147483647, so
    // the call is refused instead of storing a wrapped number.
    EXPECT_THROW(
        Apply([&] { service->GradeAdditionalStudents(Ids({2}), {}, course.id, item.id, lesson.id, 1e12); }),
        ArgumentError);
}

TEST_F(GradeRecordTest, EntersGradesPointsAndRemarks)
{
    // In the calls below the ids are those of the node, the record, the membership, the attendance
    // and the lesson, in this order, and -1 stands for none.
    const GradingCriteria item = Node(tests, u"T"_s, false);
    // No record yet and no lesson: a new record of today.
    const GradingRecord made =
        Apply([&] { return service->UpdateGrade(item.id, -1, memberships[1].id, -1, -1, 4, u"good"_s); });
    EXPECT_GT(made.id, 0);
    EXPECT_EQ(made.grade, 4);
    EXPECT_EQ(made.remark, u"good"_s);
    EXPECT_EQ(made.date, DateTime(2026, 6, 1));
    EXPECT_EQ(made.studentFk, students[1].id);
    // The returned record is compared with the stored one, so the result must already hold the new
    // id and all values.
    EXPECT_EQ(RecordsOf(item), QList<GradingRecord>{made});

    // The record's id is given now, so the existing row is changed and no second one is added.
    const GradingRecord points =
        Apply([&] { return service->UpdatePoints(item.id, made.id, memberships[1].id, -1, -1, 17.5f, {}); });
    EXPECT_EQ(points.id, made.id);
    EXPECT_EQ(points.grade, 4) << "points leave the grade alone";
    EXPECT_EQ(points.Points, 17.5f);
    // A missing grade is an instruction to clear it, not to leave it as it is. The points entered
    // before must survive.
    const GradingRecord cleared = Apply(
        [&] { return service->UpdateGrade(item.id, made.id, memberships[1].id, -1, -1, std::nullopt, {}); });
    EXPECT_FALSE(cleared.grade);
    EXPECT_EQ(cleared.Points, 17.5f);
    EXPECT_EQ(RecordsOf(item).size(), 1);

    // In a lesson: the record carries the attendance and the lesson's day.
    const Attendance attendance = NewAttendance(lesson, 2, AttendanceStatusEnum::Late);
    // With a lesson given, the date is 11 May, the lesson's day, although the clock stands at 1
    // June.
    const GradingRecord inLesson = Apply([&] {
        return service->UpdatePoints(item.id, -1, memberships[2].id, attendance.id, lesson.id, 3.f, {});
    });
    EXPECT_EQ(inLesson.attendanceFK, attendance.id);
    EXPECT_EQ(inLesson.date, DateTime(2026, 5, 11));

    // A remark by record, by node and membership, and for a student without a record.
    EXPECT_EQ(Apply([&] { return service->UpdateGradeRemark(-1, -1, made.id, u"r1"_s); }).remark, u"r1"_s);
    // Without a record id the row is looked up by node and membership, and the one that exists
    // must be used again.
    EXPECT_EQ(Apply([&] { return service->UpdateGradeRemark(item.id, memberships[1].id, -1, u"r2"_s); }).id,
              made.id);
    // Ada has no record here, so a remark alone is enough to make one, dated today because no
    // lesson is named.
    const GradingRecord remarkOnly =
        Apply([&] { return service->UpdateGradeRemark(item.id, memberships[0].id, -1, u"r3"_s); });
    EXPECT_EQ(remarkOnly.date, DateTime(2026, 6, 1));
    EXPECT_FALSE(remarkOnly.grade);
    // One record each for Alan, Cleo and Ada; none of the changes in between added a row.
    EXPECT_EQ(RecordsOf(item).size(), 3);
}

TEST_F(GradeRecordTest, OverwritesACategoryGradeOnceAndRemovesIt)
{
    // Here the record hangs on the category itself, not on an item in it, so this grade stands in
    // place of one worked out from the items.
    Apply([&] { service->OverwriteGrade(tests.id, memberships[0].id, 2, u"oral exam"_s); });
    const GradingRecord second =
        Apply([&] { return service->OverwriteGrade(tests.id, memberships[0].id, 3, std::nullopt); });
    // The first record is gone or replaced: a student has at most one overwriting grade in a
    // category.
    ASSERT_EQ(RecordsOf(tests), QList<GradingRecord>{second});
    EXPECT_EQ(second.grade, 3);
    EXPECT_EQ(second.remark, u"oral exam"_s) << "no remark keeps the old one";
    EXPECT_EQ(second.date, DateTime(2026, 6, 1));
    EXPECT_FALSE(second.attendanceFK);

    // Twice in one batch still leaves one record.
    Apply([&] {
        // The second call has to take account of the record from the first even though the batch
        // is not finished yet, or Alan would end up with two.
        service->OverwriteGrade(tests.id, memberships[1].id, 1, {});
        service->OverwriteGrade(tests.id, memberships[1].id, 5, {});
    });
    // One record for Ada from above and one for Alan.
    EXPECT_EQ(RecordsOf(tests).size(), 2);

    Apply([&] { service->RemoveOverwrittenGrade(second.id); });
    EXPECT_EQ(RecordsOf(tests).size(), 1);
    Apply([&] { service->DeleteGradingRecord(RecordsOf(tests).value(0).id); });
    EXPECT_TRUE(RecordsOf(tests).isEmpty());
}

TEST_F(GradeRecordTest, PreparesABatchGradingWithOneNewRecordPerStudent)
{
    const GradingCriteria item = Node(tests, u"T"_s, false);
    const Attendance attendance = NewAttendance(lesson, 0, AttendanceStatusEnum::Present);
    GradingRecord graded = Record(item, 0, 3);
    // Ties the grade to the lesson, so that the first row below can lead from the record to its
    // attendance and on to the appointment.
    graded.attendanceFK = attendance.id;
    service->UpdateObject(graded);

    const QList<PrepareBatchGradeStudent> rows = Apply([&] {
        return service->PrepareBatchGrading(course.id, item.id, Ids({0, 1, 2}));
    });
    ASSERT_EQ(rows.size(), 3);
    // Ada's record exists and is handed back unchanged; Alan and Cleo get new ones. The rows
    // follow the order of the ids asked for.
    EXPECT_EQ(rows[0].GradingRecord, graded);
    EXPECT_EQ(rows[0].Appointment->id, lesson.id);
    EXPECT_EQ(rows[0].Attendance->id, attendance.id);
    // Alan's record was made without a lesson, so there is no appointment to show.
    EXPECT_FALSE(rows[1].Appointment);
    EXPECT_EQ(rows[2].CourseMembership, memberships[2]);
    // Two new records in one batch: each its own row.
    EXPECT_NE(rows[1].GradingRecord->id, rows[2].GradingRecord->id);
    // The new records are stored at once, not just returned: Ada's one and two more.
    EXPECT_EQ(RecordsOf(item).size(), 3);
    EXPECT_EQ(rows[1].GradingRecord->date, DateTime(2026, 6, 1));
}

TEST_F(GradeRecordTest, FindsRecordsAndMakesThemOnDemand)
{
    const GradingCriteria item = Node(tests, u"T"_s, false);
    const Attendance attendance = NewAttendance(lesson, 1, AttendanceStatusEnum::Present);
    GradingRecord inLesson = Record(item, 1, 2);
    inLesson.attendanceFK = attendance.id;
    service->UpdateObject(inLesson);
    // This record has no attendance, so it can be found by membership but not through a lesson.
    const GradingRecord plain = Record(item, 0, 1);

    EXPECT_EQ(service->GetGradingRecord(item, memberships[0]), plain);
    // The same item is searched by attendance here, which picks the record of one lesson.
    EXPECT_EQ(service->GetGradingRecord(item, attendance), inLesson);
    EXPECT_FALSE(service->GetGradingRecord(item, memberships[2]));
    EXPECT_EQ(service->GetGradingRecords(memberships[1]), QList<GradingRecord>{inLesson});
    EXPECT_EQ(service->GetGradingRecords(QList<CourseMembership>{memberships[0], memberships[1]}).size(), 2);
    // An empty list of memberships finds nothing; it does not mean the whole course as an empty
    // list does in AddNewGrade.
    EXPECT_TRUE(service->GetGradingRecords(QList<CourseMembership>{}).isEmpty());

    // A record passed in is returned as it is, even though the membership beside it belongs to
    // another student; nothing is searched for.
    auto [given, givenIsNew] = service->CreateGradingRecordOnDemand(item, plain, memberships[2], {}, {});
    EXPECT_EQ(given, plain);
    EXPECT_FALSE(givenIsNew);
    // With no record passed in, the one that fits the attendance is found and used again.
    auto [found, foundIsNew] =
        service->CreateGradingRecordOnDemand(item, {}, memberships[1], attendance, lesson);
    EXPECT_EQ(found, inLesson);
    EXPECT_FALSE(foundIsNew);
    const Attendance other = NewAttendance(secondLesson, 2, AttendanceStatusEnum::Present);
    auto [made, madeIsNew] =
        service->CreateGradingRecordOnDemand(item, {}, memberships[2], other, secondLesson);
    EXPECT_TRUE(madeIsNew);
    // The id is still 0, so the new record has not been stored and the caller has to do that, in
    // contrast to PrepareBatchGrading.
    EXPECT_EQ(made.id, 0);
    EXPECT_EQ(made.attendanceFK, other.id);
    EXPECT_EQ(made.date, DateTime(2026, 5, 18));
    // The student is filled in from the membership, so the record is complete except for its id
    // and what is to be graded.
    EXPECT_EQ(made.studentFk, students[2].id);
}

TEST_F(GradeRecordTest, AMissingRowOrANonMemberFailsTheBatch)
{
    const GradingCriteria item = Node(tests, u"T"_s, false);
    // A real, stored student who is not a member of the course. This shows that the membership is
    // checked and not just whether the student exists.
    Student stranger;
    stranger.firstName = u"Stranger"_s;
    stranger.lastName = u"Test"_s;
    service->InsertObject(stranger);
    // No row has the id 999. Each case is right except for the one id its name points to, so the
    // error can be traced to that id. The functions refer to the local variables and run later,
    // inside the batch.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"new grade: category",
         [&] { service->AddNewGrade(999, u"T"_s, lesson.id, {}, course.id, false, -1, -1, 1); }},
        {"new grade: lesson",
         [&] { service->AddNewGrade(tests.id, u"T"_s, 999, {}, course.id, false, -1, -1, 1); }},
        {"new grade: key",
         [&] { service->AddNewGrade(tests.id, u"T"_s, lesson.id, {}, course.id, false, 999, -1, 1); }},
        {"new grade: stranger",
         [&] {
             service->AddNewGrade(tests.id, u"T"_s, lesson.id, {stranger.id}, course.id, false, -1, -1, 1);
         }},
        {"at date: course",
         [&] { service->AddNewGradeAtDate(tests.id, u"T"_s, 999, DateTime(2026, 1, 1), -1, -1, 1); }},
        {"continue: item", [&] { service->ContinueGrade(999, lesson.id, {}, course.id, false); }},
        {"additional: stranger",
         [&] { service->GradeAdditionalStudents({stranger.id}, {}, course.id, item.id, lesson.id, {}); }},
        {"batch: item", [&] { service->PrepareBatchGrading(course.id, 999, {}); }},
        {"grade: record", [&] { service->UpdateGrade(item.id, 999, memberships[0].id, -1, -1, 1, {}); }},
        {"grade: membership", [&] { service->UpdateGrade(item.id, -1, 999, -1, -1, 1, {}); }},
        {"points: attendance",
         [&] { service->UpdatePoints(item.id, -1, memberships[0].id, 999, -1, 1.f, {}); }},
        {"remark: record", [&] { service->UpdateGradeRemark(-1, -1, 999, {}); }},
        {"overwrite: membership", [&] { service->OverwriteGrade(tests.id, 999, 1, {}); }},
        {"remove overwritten", [&] { service->RemoveOverwrittenGrade(999); }},
        {"delete record", [&] { service->DeleteGradingRecord(999); }},
    };
    for (const auto& [name, operation] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(Apply([&] {
                         // A valid grade goes first, so that the batch has something to undo when
                         // the operation after it throws.
                         service->UpdateGrade(item.id, -1, memberships[0].id, -1, -1, 1, {});
                         operation();
                     }),
                     RecordNotFoundError);
        // The valid grade has vanished along with the failed call: a batch is applied as a whole
        // or not at all.
        EXPECT_TRUE(RecordsOf(item).isEmpty());
        // The root, the category and the item made above; a failed new grade must not leave a
        // fourth node.
        EXPECT_EQ(service->Tables().gradingCriterias.Get()->size(), 3);
    }
}

} // namespace
