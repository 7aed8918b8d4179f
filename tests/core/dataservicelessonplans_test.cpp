/*
 * Checks how lesson plans move along a course's lessons when teaching is postponed or brought
 * forward. The fixture lays out four weekly lessons with a gap at the third, a test starts a move
 * from one lesson or a range of days, and the topics and to-do lists are then read back from the
 * in-memory tables. An outcome of 1 goes with plans that moved, and 2 with a course that had no
 * free lesson.
 */
#include "lessonsfixture.h"

#include "core/requirerow.h"
#include "core/storelookups.h"

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// Lessons A to D of the course on four Mondays; A, B and D planned, C not.
class LessonPlansTest : public test::LessonsFixture
{
protected:
    // The lessons fall on 2, 9, 16 and 23 March. The third is left unplanned, so a move has a gap
    // at index 2 to run into.
    void SetUp() override
    {
        LessonsFixture::SetUp();
        for (int week = 0; week < 4; ++week) {
            lessons << AddLesson(rule, DateTime(2026, 3, 2).AddDays(7 * week));
        }
        Plan(0, u"A"_s);
        Plan(1, u"B"_s);
        Plan(3, u"D"_s);
    }
    // The long text is derived from the topic, so a test can tell whether both fields moved
    // together.
    void Plan(int lesson, const QString& topic)
    {
        Apply([&](DataService& s) { s.UpdateLessonPlan(lessons[lesson].id, topic, topic + u" plan"_s); });
    }
    // The due date is the lesson's own day, as a list attached to a lesson is refused on another
    // day. The title doubles as the to-do text.
    Checklist Prepare(int lesson, const QString& todo)
    {
        return Apply([&](DataService& s) {
            return s.AddTodoList(course.id, lessons[lesson].id, todo, lessons[lesson].firstDay, todo);
        });
    }
    // Looks the lesson up again by id, because the copies in the list keep the state they had when
    // they were added. The id must exist, as the result is dereferenced unchecked.
    Appointment Lesson(int index) const
    {
        return *StoreLookups::FindById(*Tables().appointments.Get(), lessons[index].id);
    }
    // Shows null as "(null)", which keeps a lesson that never had a topic apart from one emptied
    // by a move, whose topic is the empty text.
    QString Topic(int index) const { return Lesson(index).descriptionShort.value_or(u"(null)"_s); }
    QStringList Topics() const { return {Topic(0), Topic(1), Topic(2), Topic(3)}; }
    // The lesson index each to-do list hangs on, by title.
    QMap<QString, int> ListsOn() const
    {
        QMap<QString, int> on;
        for (const Checklist& list : *Tables().checklists.Get()) {
            for (int i = 0; i < lessons.size(); ++i) {
                if (list.appointmentFK == lessons[i].id) {
                    on.insert(list.title.value_or(QString()), i);
                }
            }
        }
        return on;
    }
    int Postpone(int from)
    {
        return Apply([&](DataService& s) { return test::Await(s.MoveLessons(course.id, lessons[from].id)); })
            .Outcome();
    }
    // Mirrors Postpone: the plan of the given lesson goes towards earlier lessons.
    int Prepone(int from)
    {
        return Apply([&](DataService& s) {
                   return test::Await(s.MoveLessonsBackward(course.id, lessons[from].id));
               })
            .Outcome();
    }

    // Added in order of date, so an index is also the number of weeks after 2 March.
    QList<Appointment> lessons;
};

TEST_F(LessonPlansTest, PostponingMovesEachPlanAndListOneLessonOnUpToTheGap)
{
    Prepare(0, u"listA"_s);
    Prepare(1, u"listB"_s);
    EXPECT_EQ(Postpone(0), 1);
    // A goes to the second lesson and B to the gap at the third. D lies behind the gap and stays.
    EXPECT_EQ(Topics(), (QStringList{u""_s, u"A"_s, u"B"_s, u"D"_s}));
    EXPECT_EQ(Lesson(2).descriptionLong, u"B plan"_s);
    EXPECT_EQ(Lesson(0).descriptionLong, u""_s);
    EXPECT_EQ(Lesson(0).oneNotePage, u""_s);
    EXPECT_EQ(ListsOn(), (QMap<QString, int>{{u"listA"_s, 1}, {u"listB"_s, 2}}));
}

TEST_F(LessonPlansTest, PreponingPullsPlansBackFromTheStart)
{
    // D moves into the gap before it and leaves an empty lesson at the end; A and B lie before the
    // gap and stay.
    EXPECT_EQ(Prepone(3), 1);
    EXPECT_EQ(Topics(), (QStringList{u"A"_s, u"B"_s, u"D"_s, u""_s}));
}

TEST_F(LessonPlansTest, WithoutAFreeLessonNothingMoves)
{
    Plan(2, u"C"_s);
    // With C planned there is no free lesson from B to the end, so the move must leave everything
    // as it was rather than push D out.
    EXPECT_EQ(Postpone(1), 2);
    EXPECT_EQ(Topics(), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
}

TEST_F(LessonPlansTest, PostponingFromAnUnplannedLessonEmptiesIt)
{
    EXPECT_EQ(Postpone(2), 1);
    EXPECT_EQ(Topics(), (QStringList{u"A"_s, u"B"_s, u""_s, u"D"_s}));
}

TEST_F(LessonPlansTest, APreparationListAloneCountsAsAPlanAndIsNeverDeleted)
{
    Prepare(2, u"listC"_s);
    Prepare(0, u"listA"_s);
    // C holds only its list, so it is planned: the plans move on to the lesson after D.
    const Appointment e = AddLesson(rule, DateTime(2026, 3, 30));
    lessons << e;
    EXPECT_EQ(Postpone(0), 1);
    // The fourth lesson receives C's list and also its null topic, which moves on as null. D's
    // plan ends on the added fifth lesson.
    EXPECT_EQ((QStringList{Topic(0), Topic(1), Topic(2), Topic(3), Topic(4)}),
              (QStringList{u""_s, u"A"_s, u"B"_s, u"(null)"_s, u"D"_s}));
    EXPECT_EQ(ListsOn(), (QMap<QString, int>{{u"listA"_s, 1}, {u"listC"_s, 3}}));
    EXPECT_EQ(service->GetChecklists(u"todo"_s).size(), 2);
}

TEST_F(LessonPlansTest, AHiddenLessonIsNeitherSourceNorTarget)
{
    // A rule without a course whose lesson blocks others. It hides B, so A's plan jumps from the
    // first lesson to the third and B's plan stays put.
    const AppointmentRule holidays = AddRule(Course(), true);
    AddLesson(holidays, lessons[1].firstDay); // covers B's hour
    EXPECT_EQ(Postpone(0), 1);
    EXPECT_EQ(Topics(), (QStringList{u""_s, u"B"_s, u"A"_s, u"D"_s}));
}

TEST_F(LessonPlansTest, ADateRangeMovesEachCourseAndReportsACourseWithoutFreeLesson)
{
    const Course other = AddCourse(u"Art"_s);
    const AppointmentRule otherRule = AddRule(other);
    const Appointment full = AddLesson(otherRule, lessons[0].firstDay);
    Apply([&](DataService& s) { s.UpdateLessonPlan(full.id, u"Paint"_s, {}); });

    const MoveLessonsResult result = Apply([&](DataService& s) {
        return test::Await(s.MoveLessons(DateTime(2026, 3, 2), DateTime(2026, 3, 2)));
    });
    // The art course has one lesson, and it is planned. The outcome reports that course although
    // the plans of the other one did move.
    EXPECT_EQ(result.Outcome(), 2);
    EXPECT_EQ(Topics(), (QStringList{u""_s, u"A"_s, u"B"_s, u"D"_s}));
    EXPECT_EQ(StoreLookups::FindById(*Tables().appointments.Get(), full.id)->descriptionShort, u"Paint"_s);
}

TEST_F(LessonPlansTest, TwoLessonsOfOneCourseInARangePushItsPlansTwoOn)
{
    const Appointment e = AddLesson(rule, DateTime(2026, 3, 30));
    const Appointment f = AddLesson(rule, DateTime(2026, 4, 6));
    lessons << e << f;
    const MoveLessonsResult result = Apply([&](DataService& s) {
        return test::Await(s.MoveLessons(DateTime(2026, 3, 2), DateTime(2026, 3, 9)));
    });
    EXPECT_EQ(result.Outcome(), 1);
    // The same as two single moves in turn: the first gives "", A, B, D and the second, from the
    // second lesson, gives "", "", A, B, D. D moves just one on, since the first move ends in the
    // gap.
    EXPECT_EQ((QStringList{Topic(0), Topic(1), Topic(2), Topic(3), Topic(4), Topic(5)}),
              (QStringList{u""_s, u""_s, u"A"_s, u"B"_s, u"D"_s, u"(null)"_s}));
}

TEST_F(LessonPlansTest, FieldUpdatesAndTheOneNoteLink)
{
    Apply([&](DataService& s) { s.UpdateLessonPreparations(lessons[2].id, u"Bring maps"_s); });
    // The preparations text alone makes the lesson count as planned, and so does the page link on
    // its own further down.
    EXPECT_TRUE(service->HasLessonPlan(Lesson(2)));
    Apply([&](DataService& s) { s.UpdateLessonPreparations(lessons[2].id, u""_s); });
    Apply([&](DataService& s) { s.UpdateOneNotePage(lessons[2].id, u"page-1"_s); });
    EXPECT_TRUE(service->HasLessonPlan(Lesson(2)));
    const Appointment removed = Apply([&](DataService& s) { return s.RemoveOneNotePage(lessons[2].id); });
    EXPECT_EQ(removed.oneNotePage, u""_s);
    EXPECT_EQ(Lesson(2).oneNotePage, u""_s) << "the empty text, not null";
    EXPECT_FALSE(service->HasLessonPlan(Lesson(2)));
    EXPECT_THROW(Apply([&](DataService& s) { s.UpdateLessonPlan(999, u"x"_s, {}); }), RecordNotFoundError);
    // Here 999 is the course id while the lesson exists, so the course has to be checked as well.
    EXPECT_THROW(Apply([&](DataService& s) { test::Await(s.MoveLessons(999, lessons[0].id)); }),
                 RecordNotFoundError);
}

} // namespace
