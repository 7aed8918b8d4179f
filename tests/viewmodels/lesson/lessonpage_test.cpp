/*
 * Exercises the page that shows one lesson of a course. A parameter text names the course and the
 * lesson; Init reads it, and the page then derives its title, subtitle and first tab. Open() also
 * brings the page to the front, which the arrow messages require, while the subtitle tests need
 * only Init. Later tests send messages or change the stored data and check that the page follows,
 * stays put or goes back.
 */
#include "lessonfixture.h"

#include "viewmodels/common/shellmessages.h"
#include "viewmodels/schedule/schedulemessages.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// The ids and the flag count only when valid is true; otherwise the test expects a FormatError and
// never compares them.
struct ParameterCase
{
    QString text;
    bool valid;
    int courseId;
    int lessonId;
    bool showGrading;
};

class LessonParameter : public ::testing::TestWithParam<ParameterCase>
{};

TEST_P(LessonParameter, NamesCourseLessonAndFirstTab)
{
    const ParameterCase& c = GetParam();
    if (!c.valid) {
        EXPECT_THROW(CourseAppointmentViewModel::ParseParameter(c.text), FormatError);
        return;
    }
    const CourseAppointmentViewModel::Parameter parsed = CourseAppointmentViewModel::ParseParameter(c.text);
    EXPECT_EQ(parsed.CourseId, c.courseId);
    EXPECT_EQ(parsed.LessonId, c.lessonId);
    EXPECT_EQ(parsed.ShowGrading, c.showGrading);
}

// Three underscores separate the parts. Spaces and a plus sign around a number are accepted, so "
// 12 " reads as 12 and "+345" as 345. An unknown fourth part is ignored, but a missing lesson,
// another view name or letters in place of an id are refused, as is 99999999999, which exceeds the
// int limit of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Texts, LessonParameter,
    ::testing::Values(ParameterCase{u"Views.CourseDetailView___12___345___Views.StudentInCourseGradesView"_s,
                                    true, 12, 345, true},
                      ParameterCase{u"Views.CourseDetailView___12___345"_s, true, 12, 345, false},
                      ParameterCase{u"Views.CourseDetailView___12___345___Views.Other"_s, true, 12, 345,
                                    false},
                      ParameterCase{u"Views.CourseDetailView___ 12 ___+345"_s, true, 12, 345, false},
                      ParameterCase{u"Views.CourseDetailView___12"_s, false, 0, 0, false},
                      ParameterCase{u"abc"_s, false, 0, 0, false},
                      ParameterCase{u"Views.CourseDetailView___abc___345"_s, false, 0, 0, false},
                      ParameterCase{u"Views.CourseDetailView___12___99999999999"_s, false, 0, 0, false},
                      ParameterCase{u"Views.CourseView___12___345"_s, false, 0, 0, false}));

class LessonPage : public LessonTest
{
protected:
    // Opens the page on the lesson and makes it the page in front.
    std::unique_ptr<CourseAppointmentViewModel> Open(const Appointment& lesson,
                                                     const QString& suffix = QString())
    {
        auto page = MakePage();
        WaitFor(page->Init(ParameterOf(course.id, lesson.id) + suffix));
        CourseAppointmentViewModel* shown = page.get();
        // Hands out this page for whatever view name is asked, until a test replaces the function.
        // It has to be set before the navigation below, which puts the page in front.
        pages.viewModelOf = [shown](const QString&) { return shown; };
        WaitFor(pages.InternalNavigate(u"Views.LessonView"_s));
        return page;
    }

    int ShownId(const CourseAppointmentViewModel& page) { return page.CurrentAppointment()->id; }

    // Moves with the bar's arrow and waits until the attendance tab shows the lesson.
    template <typename Message>
    void Step(CourseAppointmentViewModel& page)
    {
        // The tab loads after the page has changed lessons, so the id is read first and the tab is
        // then awaited until its first row has that id. At either end the lesson stays and the
        // condition can hold at once. The course needs at least one member, because row 0 is read.
        // A failed ASSERT leaves only this helper, not the calling test.
        messenger.Send(Message{});
        Settle();
        const int shown = ShownId(page);
        ASSERT_TRUE(WaitUntil([&] {
            const auto* tab = page.Attendances();
            return tab->IsLoaded() && tab->Attendances()->Rows().at(0)->Appointment.id == shown;
        }));
    }
};

TEST_F(LessonPage, OpensOnTheGradingTabOnlyWhenAskedTo)
{
    const Appointment lesson = AddLesson(DateTime(2025, 2, 3), 8, 0, 8, 45);
    // Index 1 is the grading tab; -1 means that the parameter asked for no particular tab.
    EXPECT_EQ(Open(lesson, u"___Views.StudentInCourseGradesView"_s)->InitialFacetteIndex(), 1);
    EXPECT_EQ(Open(lesson)->InitialFacetteIndex(), -1);
}

TEST_F(LessonPage, RefusesALessonItCannotShowAndSaysWhy)
{
    const Appointment lesson = AddLesson(DateTime(2025, 2, 3), 8, 0, 8, 45);
    const Course other = AddCourse(u"History"_s);
    // A holiday over the whole day hides the lesson from the course's lessons.
    const Appointment covered = AddLesson(DateTime(2025, 2, 10), 8, 0, 8, 45);
    // From hour 0 to hour 24 on February 10, which encloses the lesson from 8:00 to 8:45.
    WaitFor(commands->AddAppointments(u"Winter break"_s, std::nullopt, std::nullopt, DateTime(2025, 2, 10),
                                      DateTime(2025, 2, 10), TimeSpan(), TimeSpan::FromHours(24),
                                      AppointmentRuleRepetitionEnum::Once, true, true));
    // In order: an unknown course, an unknown lesson, a lesson of another course, the lesson under
    // the holiday, and a text without a lesson id.
    const QStringList parameters{ParameterOf(course.id + 1000, lesson.id),
                                 ParameterOf(course.id, lesson.id + 1000), ParameterOf(other.id, lesson.id),
                                 ParameterOf(course.id, covered.id),
                                 u"Views.CourseDetailView___%1"_s.arg(course.id)};
    for (const QString& parameter : parameters) {
        outside.calls.clear();
        auto page = MakePage();
        EXPECT_THROW(WaitFor(page->Init(parameter)), Error) << parameter.toStdString();
        // Lets pending work finish before counting, so that a second box arriving late would be
        // noticed.
        Settle();
        ASSERT_EQ(outside.calls.size(), 1) << parameter.toStdString();
        EXPECT_TRUE(outside.calls.first().startsWith(u"Box Lesson | The lesson could not be opened: "_s))
            << outside.calls.first().toStdString();
    }
}

TEST_F(LessonPage, MovesToTheNextAndPreviousLessonOnlyWhileInFront)
{
    const Appointment first = AddLesson(DateTime(2025, 2, 3), 8, 0, 8, 45);
    const Appointment third = AddLesson(DateTime(2025, 2, 5), 8, 0, 8, 45);
    // Added after the later lesson on purpose: stepping has to follow the dates, not the order of
    // adding.
    const Appointment second = AddLesson(DateTime(2025, 2, 4), 8, 0, 8, 45);
    // Two lessons that start together keep the order the store gives them.
    const Appointment fourth = AddLesson(DateTime(2025, 2, 5), 8, 0, 9, 30);
    const Student anna = AddStudent(u"Anna"_s, u"Berg"_s);
    const CourseMembership membership = Enrol(course, anna);
    // Only the third lesson has an attendance record. Its 7 minutes show that the row was loaded
    // again for that lesson and not just given a new id.
    Attendance late;
    late.appointmentFK = third.id;
    late.coursemembershipFK = membership.id;
    late.attendancestatusFK = u"late"_s;
    late.minutesLate = 7;
    data->InsertObject(late);

    auto page = Open(second);
    EXPECT_EQ(ShownId(*page), second.id);

    Step<NextItemMessage>(*page);
    EXPECT_EQ(ShownId(*page), third.id);
    EXPECT_EQ(page->Attendances()->Appointment().id, third.id);
    EditAttendanceViewModel* row = page->Attendances()->Attendances()->Rows().at(0);
    EXPECT_EQ(row->Appointment.id, third.id);
    EXPECT_EQ(row->MinutesLate(), 7);

    Step<NextItemMessage>(*page);
    EXPECT_EQ(ShownId(*page), fourth.id);
    Step<NextItemMessage>(*page);
    EXPECT_EQ(ShownId(*page), fourth.id) << "the last lesson stays";

    // Behind another page the arrows belong to that page.
    pages.viewModelOf = [](const QString&) { return nullptr; };
    WaitFor(pages.InternalNavigate(u"Views.StudentView"_s));
    messenger.Send(PreviousItemMessage{});
    Settle();
    EXPECT_EQ(ShownId(*page), fourth.id);
    WaitFor(pages.GoBack());

    // Three steps lead from the fourth lesson to the first; the other two must change nothing.
    for (int i = 0; i < 5; ++i) {
        Step<PreviousItemMessage>(*page);
    }
    EXPECT_EQ(ShownId(*page), first.id) << "the first lesson stays";
    // The first lesson has no attendance record, so the 7 minutes of the third must not linger in
    // the row.
    EXPECT_EQ(page->Attendances()->Attendances()->Rows().at(0)->MinutesLate(), 0);
}

struct SubtitleCase
{
    int endHour;
    int endMinute;
    bool allDay;
    QString ownRoom;
    QString ruleRoom;
    QString topic;
    QString subtitle;
};

class LessonSubtitle : public LessonTest, public ::testing::WithParamInterface<SubtitleCase>
{};

TEST_P(LessonSubtitle, ReadsDayTimeRoomAndTopic)
{
    const SubtitleCase& c = GetParam();
    Appointment lesson =
        AddLesson(DateTime(2025, 2, 3), 8, 0, c.endHour, c.endMinute, c.ownRoom, c.ruleRoom, c.topic);
    // The page reads the lesson from the data by its id, so the flag has to be stored before Init.
    if (c.allDay) {
        lesson.isAllDay = true;
        data->UpdateObject(lesson);
    }
    auto page = MakePage();
    WaitFor(page->Init(ParameterOf(course.id, lesson.id)));
    EXPECT_EQ(page->Subtitle(), c.subtitle);
    EXPECT_EQ(page->Title(), u"Maths 7a"_s);
}

// The lesson's own room wins over the rule's: R101 is shown, not B12. An end equal to the start
// leaves just 08:00. An all-day lesson drops its times and shows only its own room, so with B12
// from the rule alone the brackets vanish as well.
INSTANTIATE_TEST_SUITE_P(
    Lessons, LessonSubtitle,
    ::testing::Values(
        SubtitleCase{8, 45, false, u"R101"_s, u"B12"_s, u"Fractions"_s,
                     u"Mon, Feb 3 (08:00 - 08:45, R101) Fractions"_s},
        SubtitleCase{8, 0, false, u"R101"_s, {}, u"Fractions"_s, u"Mon, Feb 3 (08:00, R101) Fractions"_s},
        SubtitleCase{8, 45, false, {}, u"B12"_s, {}, u"Mon, Feb 3 (08:00 - 08:45, B12)"_s},
        SubtitleCase{8, 45, false, {}, {}, {}, u"Mon, Feb 3 (08:00 - 08:45)"_s},
        SubtitleCase{8, 45, true, u"R101"_s, {}, {}, u"Mon, Feb 3 (R101)"_s},
        SubtitleCase{8, 45, true, {}, u"B12"_s, u"Trip"_s, u"Mon, Feb 3 Trip"_s}));

TEST_F(LessonPage, ShowsTheRecordOfAResetOfItsLesson)
{
    Appointment lesson = AddLesson(DateTime(2025, 2, 3), 8, 0, 8, 45, u"R101"_s, {}, u"Fractions"_s);
    const Appointment other = AddLesson(DateTime(2025, 2, 4), 8, 0, 8, 45, {}, {}, u"Decimals"_s);
    auto page = Open(lesson);

    // Keeps the id of the other lesson, so the open page must ignore the message.
    Appointment elsewhere = other;
    elsewhere.descriptionShort = u"Percent"_s;
    messenger.Send(ResetAppointmentMessage{elsewhere});
    EXPECT_TRUE(page->Subtitle().endsWith(u"Fractions"_s));

    // These changes are made only to the local copy and never stored, so the new text can reach
    // the subtitle only through the message.
    lesson.descriptionShort = u"Fractions again"_s;
    lesson.cancellation = u"Sick"_s;
    messenger.Send(ResetAppointmentMessage{lesson});
    EXPECT_TRUE(page->Subtitle().endsWith(u"Fractions again"_s)) << page->Subtitle().toStdString();
}

TEST_F(LessonPage, GoesBackWhenItsLessonWasDeletedMeanwhile)
{
    const Appointment lesson = AddLesson(DateTime(2025, 2, 3), 8, 0, 8, 45);
    auto page = Open(lesson);
    pages.calls.clear();
    // With the lesson still there, coming back to the page must not navigate. The calls were
    // cleared above because opening the page may have recorded some.
    WaitFor(page->Reinit());
    EXPECT_TRUE(pages.calls.isEmpty());

    data->DeleteObject(lesson);
    WaitFor(page->Reinit());
    EXPECT_EQ(pages.calls, QStringList{u"GoBack"_s});
}

TEST_F(LessonPage, NavigatesUpToItsCourse)
{
    const Appointment lesson = AddLesson(DateTime(2025, 2, 3), 8, 0, 8, 45);
    auto page = Open(lesson);
    EXPECT_TRUE(page->CanNavigateUp());
    EXPECT_TRUE(page->CanNavigateLateral());
    page->NavigateUp();
    // Going up leads to the course named in the parameter, and exactly once.
    EXPECT_EQ(pages.navigatedCourses, QList<int>{course.id});
}

} // namespace
} // namespace vellora::test
