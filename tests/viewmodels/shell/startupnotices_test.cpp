/*
 * Tests the notices shown at a program start: birthdays near the current week, and absences,
 * lateness and missing homework or material that have piled up. A test fills the store with
 * courses, students and attendance, sets the switches in the settings and calls Start, which runs
 * the whole check and returns the toasts. The cache belongs to the fixture and outlives each
 * Start, so a second call stands for the next start of the program and shows what is remembered.
 * The last test builds StartupNotices itself, because it has to end the program in the middle of a
 * check.
 */
#include "viewmodels/shell/startupnotices.h"

#include "common/awaitsignal.h"
#include "homestore.h"
#include "localization/localizedstrings.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace vellora::test {
namespace {

// Holds the cache's reads until it is opened.
class ReadGate : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

// Today is Wednesday 9 December 2026: this week runs from Monday the 7th to Sunday the 13th.
const DateTime Today(2026, 12, 9);

class StartupNoticesTest : public HomeStoreTest
{
protected:
    void SetUp() override
    {
        LocalizedStrings::SetLanguage(QStringLiteral("en"));
        // The clock stands still at noon UTC, an hour at which it is 9 December in every zone from
        // UTC-12 to just short of UTC+12.
        DateTime::SetClock([] { return Today.AddHours(12).SpecifyKind(DateTimeKind::Utc); });
        HomeStoreTest::SetUp();
    }
    // The clock is static and would otherwise stay frozen for the tests that follow.
    void TearDown() override { DateTime::SetClock({}); }

    // One start of the program: the notices of this run.
    QStringList Start()
    {
        // Toasts and notices are new for each run, while settings and cache are the fixture's.
        // Await has to finish before the return, since the running check uses these locals.
        FakeToasts toasts;
        StartupNotices notices(*data, settings, cache, toasts, displayName, &logger);
        Await(notices.CheckForStartupNotifications());
        for (const ToastDuration duration : std::as_const(toasts.durations)) {
            EXPECT_EQ(duration, ToastDuration::Long);
        }
        return toasts.shown;
    }

    FakeCache cache;
    FakeLogger logger;
    // Throwing for one first name lets a test make a single notice fail while its text is being
    // put together.
    StartupNotices::DisplayName displayName = [](const Student& student) {
        if (student.firstName == QStringLiteral("Broken")) {
            throw Error(QStringLiteral("The name cannot be read"));
        }
        return student.firstName.value_or(QString()) + u' ' + student.lastName.value_or(QString());
    };
};

TEST_F(StartupNoticesTest, AnnouncesBirthdaysAroundThisWeekOnce)
{
    const Course course = AddCourse(QStringLiteral("7a"));
    // The three weeks around the fixed day run from Monday 30 November to Sunday 20 December 2026,
    // so Ida and Max each miss them by one day. The weekday named in a notice is that of this
    // year's birthday: 11 December was a Wednesday in 2013 but is a Friday in 2026.
    struct
    {
        const char* name;
        DateTime birthday;
    } const students[] = {
        {"Tia", DateTime(2014, 12, 9)},   // today
        {"Finn", DateTime(2013, 12, 11)}, // this Friday
        {"Lea", DateTime(2014, 12, 2)},   // Wednesday of last week
        {"Sam", DateTime(2013, 12, 20)},  // Sunday of next week
        {"Max", DateTime(2013, 12, 21)},  // the Monday after: outside the range
        {"Ida", DateTime(2014, 11, 29)},  // long before: outside the range
    };
    for (const auto& entry : students) {
        Enrol(course, AddStudent(QString::fromUtf8(entry.name), QStringLiteral("Berg"), entry.birthday));
    }

    const QStringList first = Start();
    EXPECT_EQ(first.size(), 4) << first.join(u'\n').toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Birthday: Tia Berg | It's Tia Berg's birthday.")));
    EXPECT_TRUE(first.contains(
        QStringLiteral("Birthday: Finn Berg | It's Finn Berg's birthday this week on Friday.")));
    EXPECT_TRUE(first.contains(
        QStringLiteral("Birthday: Lea Berg | Lea Berg's birthday was last week on Wednesday.")));
    EXPECT_TRUE(
        first.contains(QStringLiteral("Birthday: Sam Berg | It's Sam Berg's birthday next week on Sunday.")));
    // The next start of the same day shows nothing again.
    EXPECT_EQ(Start(), QStringList());
    // A birthday outside the range leaves no trace in the cache.
    EXPECT_EQ(cache.entries.size(), 4);
}

TEST_F(StartupNoticesTest, KeysABirthdayByStudentKindAndYear)
{
    const Course course = AddCourse(QStringLiteral("7a"));
    const Student tia = AddStudent(QStringLiteral("Tia"), QStringLiteral("Berg"), DateTime(2014, 12, 9));
    Enrol(course, tia);
    Start();
    // The key joins student id, kind and year; a birthday today has kind 4 and one later this week
    // kind 2. The same birthday therefore has different keys as this week's and as today's, and a
    // fresh one next year. The numbers are part of stored keys, so renumbering BirthdayType would
    // make old entries unrecognisable.
    EXPECT_EQ(cache.entries.value(QStringLiteral("notifications/%1_4_2026").arg(tia.id)),
              QStringLiteral("shown"));
    EXPECT_EQ(StartupNotices::BirthdayKey(12, BirthdayType::ThisWeek, 2026), QStringLiteral("12_2_2026"));
}

TEST_F(StartupNoticesTest, BirthdaysSwitchedOffLeaveTheCacheAlone)
{
    const Course course = AddCourse(QStringLiteral("7a"));
    Enrol(course, AddStudent(QStringLiteral("Tia"), QStringLiteral("Berg"), DateTime(2014, 12, 9)));
    settings.m_ShowBirthdayNotifications = false;
    EXPECT_EQ(Start(), QStringList());
    EXPECT_TRUE(cache.entries.isEmpty());
    settings.m_ShowBirthdayNotifications = true;
    // The notice still appears because the run with the switch off recorded nothing.
    EXPECT_EQ(Start().size(), 1);
}

TEST_F(StartupNoticesTest, AnnouncesEachGrowingAbsenceCountOnce)
{
    settings.m_CheckForUnexcusedAbsence = true;
    const Course course = AddCourse(QStringLiteral("Math 9"));
    const Student ben = AddStudent(QStringLiteral("Ben"), QStringLiteral("Kurz"));
    const CourseMembership membership = Enrol(course, ben);
    // A record with the last argument true counts as two, so these three give 2 + 2 + 1 = 5.
    Attend(course, membership, AttendanceStatusEnum::Missing, true);
    Attend(course, membership, AttendanceStatusEnum::Missing, true);
    Attend(course, membership, AttendanceStatusEnum::Missing);
    // Excused absences do not count.
    Attend(course, membership, AttendanceStatusEnum::Excused, true);

    EXPECT_EQ(Start(), QStringList(QStringLiteral(
                           "No excuse: Ben Kurz | Ben Kurz was absent without excuse 5x in Math 9.")));
    // The count is part of the key. One more absence gives a key ending in 6, which the cache does
    // not hold yet, so a new notice appears; an unchanged count finds its old key and stays
    // silent.
    EXPECT_TRUE(
        cache.entries.contains(QStringLiteral("notifications/%1_%2_missing_5").arg(course.id).arg(ben.id)));
    EXPECT_EQ(Start(), QStringList());
    Attend(course, membership, AttendanceStatusEnum::Missing);
    EXPECT_EQ(Start(), QStringList(QStringLiteral(
                           "No excuse: Ben Kurz | Ben Kurz was absent without excuse 6x in Math 9.")));
}

TEST_F(StartupNoticesTest, RunsEachSwitchedOnCheckFromThreeOccurrences)
{
    const Course course = AddCourse(QStringLiteral("Art"));
    const CourseMembership membership =
        Enrol(course, AddStudent(QStringLiteral("Ada"), QStringLiteral("Roth")));
    for (int i = 0; i < 3; ++i) {
        // The last two arguments mark missing homework and missing material: homework is missing
        // all three times, material only for i = 0 and 1.
        Attend(course, membership, AttendanceStatusEnum::Late, false, true, i < 2);
    }
    // Excused lateness is not lateness without excuse.
    Attend(course, membership, AttendanceStatusEnum::ExcusedLate);

    EXPECT_EQ(Start(), QStringList()) << "every check is off by default";
    settings.m_CheckForUnexcusedLateness = true;
    settings.m_CheckForNoHomework = true;
    settings.m_CheckForNoMaterial = true; // only twice: no notice
    // The lists are compared in order, so lateness has to come before homework. The excused
    // lateness leaves the count at 3x.
    EXPECT_EQ(Start(),
              (QStringList{QStringLiteral("Late: Ada Roth | Ada Roth was late without excuse 3x in Art."),
                           QStringLiteral(
                               "Homework missing: Ada Roth | Ada Roth did not bring homework 3x in Art.")}));
}

TEST_F(StartupNoticesTest, ChecksAStudentInEveryShownCurrentCourse)
{
    settings.m_CheckForNoHomework = true;
    const Student ben = AddStudent(QStringLiteral("Ben"), QStringLiteral("Kurz"));
    for (const auto& [title, hidden] :
         {std::pair{QStringLiteral("Math"), false}, std::pair{QStringLiteral("Physics"), false},
          std::pair{QStringLiteral("Hidden"), true}}) {
        const Course course = AddCourse(title, hidden);
        const CourseMembership membership = Enrol(course, ben);
        for (int i = 0; i < 3; ++i) {
            Attend(course, membership, AttendanceStatusEnum::Present, false, true);
        }
    }
    const QStringList shown = Start();
    // Each course is counted by itself: Math and Physics give one notice of 3x each, not one of
    // 6x, and the hidden course gives none despite its three entries.
    EXPECT_EQ(shown.size(), 2) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown.contains(
        QStringLiteral("Homework missing: Ben Kurz | Ben Kurz did not bring homework 3x in Physics.")));
}

TEST_F(StartupNoticesTest, SkipsANoticeThatCannotBeWorkedOutAndShowsTheRest)
{
    settings.m_CheckForUnexcusedAbsence = true;
    const Course course = AddCourse(QStringLiteral("7a"));
    // This birthday is due today like Tia's, but the fixture's name function throws for it.
    Enrol(course, AddStudent(QStringLiteral("Broken"), QStringLiteral("Name"), DateTime(2014, 12, 9)));
    Enrol(course, AddStudent(QStringLiteral("Tia"), QStringLiteral("Berg"), DateTime(2014, 12, 9)));
    const Student ben = AddStudent(QStringLiteral("Ben"), QStringLiteral("Kurz"));
    const CourseMembership membership = Enrol(course, ben);
    for (int i = 0; i < 3; ++i) {
        Attend(course, membership, AttendanceStatusEnum::Missing);
    }

    const QStringList shown = Start();
    EXPECT_EQ(
        shown,
        (QStringList{QStringLiteral("Birthday: Tia Berg | It's Tia Berg's birthday."),
                     QStringLiteral("No excuse: Ben Kurz | Ben Kurz was absent without excuse 3x in 7a.")}));
    // The student whose name fails has no absences, so just the birthday is logged, once.
    ASSERT_EQ(logger.lines.size(), 1);
    EXPECT_TRUE(logger.lines[0].startsWith(QStringLiteral("4 Start-up notice skipped: birthday")))
        << logger.lines[0].toStdString();
}

TEST_F(StartupNoticesTest, AFailingCacheEndsNothingButItsNotice)
{
    settings.m_CheckForUnexcusedAbsence = true;
    const Course course = AddCourse(QStringLiteral("7a"));
    Enrol(course, AddStudent(QStringLiteral("Tia"), QStringLiteral("Berg"), DateTime(2014, 12, 9)));
    const CourseMembership membership =
        Enrol(course, AddStudent(QStringLiteral("Ben"), QStringLiteral("Kurz")));
    for (int i = 0; i < 3; ++i) {
        Attend(course, membership, AttendanceStatusEnum::Missing);
    }
    cache.failReads = true;
    EXPECT_EQ(Start(), QStringList());
    // One line for Tia's birthday and one for Ben's absences: the first failed read does not keep
    // the later check from running. Neither is shown, as it cannot be known whether it was shown
    // before.
    EXPECT_EQ(logger.lines.size(), 2) << logger.lines.join(u'\n').toStdString();
}

// The checks run unawaited after the start; a program closed while one waits for the cache frees
// the services under it, and the check must touch none of them when the read comes back.
TEST_F(StartupNoticesTest, AProgramClosedDuringACheckTouchesNoServiceAfterwards)
{
    const Course course = AddCourse(QStringLiteral("7a"));
    Enrol(course, AddStudent(QStringLiteral("Tia"), QStringLiteral("Berg"), DateTime(2014, 12, 9)));
    // A second birthday in range gives the check something left to do after the held read; with
    // one student the read count below would prove nothing.
    Enrol(course, AddStudent(QStringLiteral("Finn"), QStringLiteral("Berg"), DateTime(2013, 12, 11)));
    ReadGate gate;
    // The lambda is a coroutine, and its capture lives in the lambda object, not in the
    // coroutine's frame. Keeping it in cache.beforeRead keeps the capture valid while the read is
    // suspended.
    cache.beforeRead = [&gate]() -> QCoro::Task<void> { co_await AwaitSignal(&gate, &ReadGate::opened); };
    bool alive = true;
    // Held by pointer so that it can be destroyed while notices still refers to it.
    auto toasts = std::make_unique<FakeToasts>();
    StartupNotices notices(*data, settings, cache, *toasts, displayName, &logger, [&alive] { return alive; });
    QCoro::Task<void> checking = notices.CheckForStartupNotifications();
    // An unfinished task shows that the check is waiting at the gate.
    ASSERT_FALSE(checking.isReady());
    // The flag has to drop and the toasts have to go before the gate opens, so that the check
    // resumes into a program already closed.
    alive = false;
    toasts.reset();
    Q_EMIT gate.opened();
    // The number of passes is limited so that a check that never finishes fails the expectation
    // below instead of hanging the test.
    for (int pass = 0; pass < 10 && !checking.isReady(); ++pass) {
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(checking.isReady());
    EXPECT_EQ(cache.reads, 1) << "no further read once the program has closed";
    EXPECT_TRUE(cache.entries.isEmpty()) << "nothing recorded as shown that was not shown";
}

} // namespace
} // namespace vellora::test

#include "startupnotices_test.moc"
