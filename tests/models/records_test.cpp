/*
 * Pins down the behaviour of the record types and their helper functions by building small records
 * in memory and comparing computed values, merges, parsed texts and sort orders with fixed
 * expectations. Small builders such as Occurrence, Pupil and Chain fill just the fields a test
 * needs and leave the rest at their defaults. Rule tables are written as arrays of cases that a
 * loop runs through. The display language and the default QLocale are shared by the whole process,
 * so a test that switches one sets it back to English before it ends, and English expectations
 * elsewhere rely on that.
 */
#include "localization/localizedstrings.h"
#include "models/appointment.h"
#include "models/appointmentrule.h"
#include "models/attendance.h"
#include "models/checklist.h"
#include "models/courseaggregate.h"
#include "models/event.h"
#include "models/grading.h"
#include "models/gradingtreeaggregate.h"
#include "models/holiday.h"
#include "models/legacyappointments.h"
#include "models/recordjson.h"
#include "models/seat.h"
#include "models/studenthelper.h"
#include "models/studentlessonaggregate.h"

#include <gtest/gtest.h>

using namespace vellora;
using namespace Qt::StringLiterals;

namespace {

// Days and times of day are separate fields, so one occurrence can span several days while its
// times stay plain offsets from midnight. A default TimeSpan stands for midnight itself.
Appointment Occurrence(DateTime first, DateTime last, TimeSpan start, TimeSpan end)
{
    Appointment appointment;
    appointment.firstDay = first;
    appointment.lastDay = last;
    appointment.startTime = start;
    appointment.endTime = end;
    return appointment;
}

} // namespace

// The hit window opens at midnight of the first day, not at the start time, and closes just before
// the end time on the last day. For a lesson from 8:00 to 9:00, 00:00 and 8:59:59 are hits, while
// 9:00:00 and the last second of the day before are not.
TEST(Appointment, HitsDateFromMidnightToTheExclusiveEnd)
{
    const Appointment lesson =
        Occurrence(DateTime(2024, 3, 4), DateTime(2024, 3, 4), TimeSpan(8, 0, 0), TimeSpan(9, 0, 0));
    struct Case
    {
        DateTime at;
        bool hit;
    };
    const Case cases[] = {
        {DateTime(2024, 3, 4), true},
        {DateTime(2024, 3, 4, 8, 59, 59), true},
        {DateTime(2024, 3, 4, 9, 0, 0), false},
        {DateTime(2024, 3, 3, 23, 59, 59), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lesson.HitsDate(c.at), c.hit) << c.at.ToString(u"yyyy-MM-dd HH:mm:ss").toStdString();
    // With an end time of midnight the window closes at the moment it opens, so even that midnight
    // is no hit.
    const Appointment empty =
        Occurrence(DateTime(2024, 3, 4), DateTime(2024, 3, 4), TimeSpan(8, 0, 0), TimeSpan());
    EXPECT_FALSE(empty.HitsDate(DateTime(2024, 3, 4)));
    EXPECT_FALSE(empty.HitsDate(DateTime(2024, 3, 3, 12, 0, 0)));
}

// These values follow from the current fields. The test changes a field on the same object and
// asks again, so a result remembered from an earlier call would fail here.
TEST(Appointment, ComputedValues)
{
    Appointment trip = Occurrence(DateTime(2024, 3, 3), DateTime(2024, 3, 5), TimeSpan(), TimeSpan());
    EXPECT_TRUE(trip.IsMultipleDays());
    AppointmentRule rule;
    rule.firstDay = DateTime(2024, 3, 3);
    rule.lastDay = DateTime(2024, 3, 5);
    rule.frequency = 1;
    EXPECT_TRUE(rule.IsMultipleDays());
    // The days stay the same and only the frequency changes, which shows that the day span alone
    // does not make a rule a multi-day one.
    rule.frequency = 4;
    EXPECT_FALSE(rule.IsMultipleDays());
    // A course key of 0 still makes a lesson rule. What counts is that a key is set, so a check
    // for a non-zero value would break this.
    rule.courseFK = 0;
    EXPECT_TRUE(rule.IsLessonRule());

    // A topic without a course is no lesson plan; the same topic counts as soon as courseFK is
    // set.
    Appointment lesson;
    lesson.descriptionShort = u"Topic"_s;
    EXPECT_FALSE(lesson.HasLessonPlan());
    lesson.courseFK = 1;
    EXPECT_TRUE(lesson.HasLessonPlan());
    // Empty texts count as no content, but a single blank does count, because the texts are not
    // trimmed before the check.
    lesson.descriptionShort = u""_s;
    lesson.oneNotePage = u" "_s;
    EXPECT_TRUE(lesson.HasLessonPlan());
    lesson.oneNotePage = u""_s;
    EXPECT_FALSE(lesson.HasLessonPlan());
}

// Both ends must lie on midnight and the end must be later than the start. An equal pair, a
// reversed pair and an end one second past midnight each fail.
TEST(AppointmentExtensions, LegacyIsAllDayNeedsTwoDifferentMidnights)
{
    EXPECT_TRUE(AppointmentExtensions::LegacyIsAllDay(DateTime(2024, 3, 4), DateTime(2024, 3, 5)));
    EXPECT_FALSE(AppointmentExtensions::LegacyIsAllDay(DateTime(2024, 3, 4), DateTime(2024, 3, 4)));
    EXPECT_FALSE(AppointmentExtensions::LegacyIsAllDay(DateTime(2024, 3, 4), DateTime(2024, 3, 5, 0, 0, 1)));
    EXPECT_FALSE(AppointmentExtensions::LegacyIsAllDay(DateTime(2024, 3, 5), DateTime(2024, 3, 4)));
    // The rule variant applies the same test to its own startsAt and endsAt.
    AppointmentRuleUntilDataModel15 rule;
    rule.startsAt = DateTime(2024, 3, 4);
    rule.endsAt = DateTime(2024, 3, 5);
    EXPECT_TRUE(AppointmentRuleExtensions::LegacyIsAllDay(rule));
    rule.endsAt = DateTime(2024, 3, 4);
    EXPECT_FALSE(AppointmentRuleExtensions::LegacyIsAllDay(rule));
}

// The match is exact: another case, a leading blank or a null name gives Unknown instead of an
// error.
TEST(AppointmentRuleRepetitionExtensions, MapsOldNamesExactly)
{
    using E = AppointmentRuleRepetitionEnum;
    struct Case
    {
        std::optional<QString> name;
        E repetition;
    };
    const Case cases[] = {
        {u"REPEAT_NONE"_s, E::Once},
        {u"REPEAT_DAILY"_s, E::EveryDay},
        {u"REPEAT_WORKDAILY"_s, E::EveryWorkDay},
        {u"REPEAT_WEEKLY"_s, E::EveryWeek},
        {u"REPEAT_BIWEEKLY"_s, E::EveryTwoWeeks},
        {u"REPEAT_MONTHLY"_s, E::EveryMonth},
        {u"REPEAT_YEARLY"_s, E::EveryYear},
        {u"repeat_weekly"_s, E::Unknown},
        {u" REPEAT_WEEKLY"_s, E::Unknown},
        {std::nullopt, E::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppointmentRuleRepetitionExtensions::GetAppointmentRuleRepetition(c.name), c.repetition);
    // Weekly means a whole number of weeks between repetitions. EveryFourWeeks belongs to it
    // although no old name in the table above maps to it, while working days and months do not.
    EXPECT_FALSE(AppointmentRuleRepetitionExtensions::IsWeeklyRepeating(E::EveryWorkDay));
    EXPECT_FALSE(AppointmentRuleRepetitionExtensions::IsWeeklyRepeating(E::EveryMonth));
    EXPECT_TRUE(AppointmentRuleRepetitionExtensions::IsWeeklyRepeating(E::EveryWeek));
    EXPECT_TRUE(AppointmentRuleRepetitionExtensions::IsWeeklyRepeating(E::EveryFourWeeks));
}

TEST(MoveLessonsResult, CarriesTheErrorMessage)
{
    // A std::exception_ptr gives no direct access to its exception, so the message has to be
    // fetched by rethrowing and catching it. The null pointer needs its own path, since
    // std::rethrow_exception requires a non-null one; it yields an empty message.
    const MoveLessonsResult failed(0, std::make_exception_ptr(InvalidOperationError(u"locked"_s)));
    EXPECT_EQ(failed.Outcome(), 0);
    EXPECT_EQ(failed.ErrorMessage(), u"locked"_s);
    EXPECT_TRUE(MoveLessonsResult(1, nullptr).ErrorMessage().isEmpty());
}

// Checks every text and symbol of the five statuses in both languages, and that the stored
// identifier leads back to the same status.
TEST(AttendanceStatusExtensions, TextsOfEveryStatus)
{
    using S = AttendanceStatusEnum;
    struct Case
    {
        S status;
        const char16_t* identifier;
        const char16_t* title;
        const char16_t* titleDe;
        const char16_t* acronym;
        const char16_t* acronymDe;
        // Statuses share icons: the first three use one and the two late ones another. Only the
        // modifier beside the icon tells them apart, for example "?" for Late and "E" for
        // ExcusedLate.
        char16_t icon;
        const char16_t* modifier;
    };
    const Case cases[] = {
        {S::Present, u"present", u"Attending", u"Anwesend", u"", u"", 0xE77B, u""},
        {S::Missing, u"unexcused_absent", u"No excuse", u"Unentschuldigt", u"M", u"F", 0xE77B, u"?"},
        {S::Excused, u"excused_absent", u"Excused", u"Entschuldigt", u"E", u"E", 0xE77B, u"E"},
        {S::Late, u"late", u"Late", u"Verspätet", u"L", u"V", 0xE823, u"?"},
        {S::ExcusedLate, u"excused_late", u"Late (excused)", u"Verspätet (entschuldigt)", u"LE", u"VE",
         0xE823, u"E"},
    };
    for (const Case& c : cases) {
        using namespace AttendanceStatusExtensions;
        EXPECT_EQ(GetDBId(c.status), QString::fromUtf16(c.identifier));
        // The round trip guards stored data: an identifier changed on one side only would be read
        // back as Present, the fallback checked below.
        EXPECT_EQ(GetAttendanceStatus(GetDBId(c.status)), c.status);
        EXPECT_EQ(GetIcon(c.status), QString(QChar(c.icon)));
        EXPECT_EQ(GetModifierIcon(c.status), QString::fromUtf16(c.modifier));
        EXPECT_EQ(GetTitle(c.status), QString::fromUtf16(c.title));
        EXPECT_EQ(GetReportAcronym(c.status), QString::fromUtf16(c.acronym));
        // Titles and acronyms follow the language set at the time of the call, so the same status
        // is asked again after the switch. The EXPECT macros carry on after a failure and the
        // reset below is still reached; an ASSERT here could leave the test with German still set.
        LocalizedStrings::SetLanguage(u"de"_s);
        EXPECT_EQ(GetTitle(c.status), QString::fromUtf16(c.titleDe));
        EXPECT_EQ(GetReportAcronym(c.status), QString::fromUtf16(c.acronymDe));
        LocalizedStrings::SetLanguage(u"en"_s);
    }
    // A value outside the five statuses gives empty texts rather than an error.
    const auto undefined = static_cast<S>(5);
    EXPECT_TRUE(AttendanceStatusExtensions::GetDBId(undefined).isEmpty());
    EXPECT_TRUE(AttendanceStatusExtensions::GetTitle(undefined).isEmpty());
    EXPECT_TRUE(AttendanceStatusExtensions::GetIcon(undefined).isEmpty());
    // Reading is case-sensitive and does not trim, and whatever it does not recognise, null
    // included, becomes Present. "LATE" is therefore read as Present, not as Late.
    for (const auto& text :
         {std::optional<QString>(u"Late"_s), std::optional<QString>(u"LATE"_s),
          std::optional<QString>(u" late"_s), std::optional<QString>(u"Present"_s), std::optional<QString>()})
        EXPECT_EQ(AttendanceStatusExtensions::GetAttendanceStatus(text), S::Present);
}

// The first record is the base of the result and keeps its id, the second adds what it knows, and
// the out parameter reports whether the two differed.
TEST(AttendanceExtensions, MergeCombinesTwoAttendancesOfOneLesson)
{
    Attendance present;
    present.id = 1;
    present.appointmentFK = 907;
    present.coursemembershipFK = 41;
    present.attendancestatusFK = u"present"_s;
    present.IsNew = true;
    // Copying keeps the lesson and course membership keys equal, so the pair describes one student
    // in one lesson and differs only in the fields set below.
    Attendance late = present;
    late.id = 2;
    late.attendancestatusFK = u"late"_s;
    late.minutesLate = 12;
    late.remark = u"bus"_s;

    bool changed = false;
    Attendance merged = AttendanceExtensions::Merge(present, late, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(merged.id, 1);
    EXPECT_EQ(merged.attendancestatusFK, u"late"_s);
    EXPECT_EQ(merged.minutesLate, 12);
    EXPECT_EQ(merged.remark, u"bus"_s);
    // Both inputs are marked as new, yet the merged record is not.
    EXPECT_FALSE(merged.IsNew);

    // The flag is still true from the merge above, so this also proves that Merge writes false
    // itself and does not merely raise the flag.
    merged = AttendanceExtensions::Merge(present, present, changed);
    EXPECT_FALSE(changed);
    Attendance expected = present;
    // Clearing IsNew is the only difference to the input, and it does not count as a change.
    expected.IsNew = false;
    EXPECT_TRUE(merged == expected);

    // A late first keeps its status against a missing second; differing flags and minutes still count.
    Attendance missing = present;
    missing.attendancestatusFK = u"unexcused_absent"_s;
    Attendance lateTen = late;
    lateTen.minutesLate = 10;
    lateTen.homeworkMissing = true;
    missing.minutesLate = 5;
    merged = AttendanceExtensions::Merge(lateTen, missing, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(merged.attendancestatusFK, u"late"_s);
    // The minutes of the first record stay at 10; they are neither replaced by 5 nor added up to
    // 15.
    EXPECT_EQ(merged.minutesLate, 10);
    EXPECT_TRUE(merged.homeworkMissing);

    // Null and empty remarks differ. No remark is lost: two different texts are both kept, first first.
    Attendance emptyRemark = present;
    emptyRemark.remark = u""_s;
    merged = AttendanceExtensions::Merge(present, emptyRemark, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(merged.remark, u""_s);
    struct RemarkCase
    {
        std::optional<QString> first;
        std::optional<QString> second;
        std::optional<QString> merged;
    };
    // A remark contained in the other is dropped in favour of the longer one, whichever side it is
    // on: "book" disappears into "forgot the book". Otherwise both are joined by a line break, and
    // a null or empty remark adds no break.
    const RemarkCase remarks[] = {
        {u"xyz"_s, u"abc"_s, u"xyz\nabc"_s},
        {u"forgot the book"_s, u"book"_s, u"forgot the book"_s},
        {u"book"_s, u"forgot the book"_s, u"forgot the book"_s},
        {u""_s, u"abc"_s, u"abc"_s},
        {std::nullopt, u"abc"_s, u"abc"_s},
        {u"xyz"_s, std::nullopt, u"xyz"_s},
    };
    for (const RemarkCase& c : remarks) {
        Attendance first = present;
        first.remark = c.first;
        Attendance other = present;
        other.remark = c.second;
        merged = AttendanceExtensions::Merge(first, other, changed);
        // The flag is true in each row, even where the result equals the first remark, as with
        // "forgot the book" and "book". It says that the two records differed, not that the first
        // one was altered.
        EXPECT_TRUE(changed);
        EXPECT_EQ(merged.remark, c.merged);
    }
}

TEST(StudentLessonAggregate, RemarkTextAndStatusFlags)
{
    RemarkStatus homework;
    homework.title = u"Homework"_s;
    RemarkStatus star;
    star.title = u"Star"_s;
    star.icon = u"star"_s;
    RemarkStatus talk;
    talk.title = u"Talk"_s;
    // The remark comes first, then the status titles, separated by " | ". A status with an icon is
    // left out of the text, so "Star" does not appear.
    EXPECT_EQ(StudentLessonAggregate::MakeRemarkText(u"Tired"_s, {homework, star, talk}),
              u"Tired | Homework | Talk"_s);
    // A null remark leaves no separator at the front.
    EXPECT_EQ(StudentLessonAggregate::MakeRemarkText(std::nullopt, {homework, talk}), u"Homework | Talk"_s);
    EXPECT_EQ(StudentLessonAggregate::MakeRemarkText(u""_s, {star}), u""_s);

    StudentLessonAggregate lesson;
    // The flags exclude one another: an excused late arrival is not also reported as late.
    lesson.Attendance.attendancestatusFK = u"excused_late"_s;
    EXPECT_TRUE(lesson.IsLateExcused());
    EXPECT_FALSE(lesson.IsLate());
    // The upper-case text is not a known identifier and is read as Present, so none of the four
    // flags is set.
    lesson.Attendance.attendancestatusFK = u"LATE"_s;
    EXPECT_FALSE(lesson.IsLate() || lesson.IsLateExcused() || lesson.IsExcused() ||
                 lesson.IsMissingWithoutExcuse());
}

// A grade of the first record wins over the second's, but any difference still sets the flag: 4
// against 2 stays 4 and counts as changed. A grade of 0 is a real grade and not a missing one.
TEST(GradingRecordExtensions, MergeTakesTheOthersValuesOnlyWhereItHasNone)
{
    struct Case
    {
        std::optional<int> first;
        std::optional<int> second;
        std::optional<int> merged;
        bool changed;
    };
    const Case cases[] = {
        {std::nullopt, 2, 2, true}, {4, 2, 4, true},
        {3, 3, 3, false},           {std::nullopt, std::nullopt, std::nullopt, false},
        {0, std::nullopt, 0, true},
    };
    for (const Case& c : cases) {
        GradingRecord first;
        first.id = 1;
        first.grade = c.first;
        first.remark = u"a"_s;
        // Remark and points are equal on both sides, so the flag can depend on the grade alone.
        first.Points = 3.5f;
        GradingRecord second;
        second.id = 2;
        second.grade = c.second;
        second.remark = u"a"_s;
        second.Points = 3.5f;
        bool changed = false;
        const GradingRecord merged = GradingRecordExtensions::Merge(first, second, changed);
        EXPECT_EQ(merged.grade, c.merged);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(merged.id, 1);
        EXPECT_EQ(merged.remark, u"a"_s);
        EXPECT_EQ(merged.Points, 3.5f);
    }
    // Points and remark of the other are kept too: its points where the first has none, both remarks.
    GradingRecord first;
    first.id = 1;
    first.grade = 2;
    first.remark = u"well done"_s;
    GradingRecord second;
    second.id = 2;
    second.Points = 17.0f;
    second.remark = u"good start"_s;
    bool changed = false;
    const GradingRecord merged = GradingRecordExtensions::Merge(first, second, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(merged.grade, 2);
    EXPECT_EQ(merged.Points, 17.0f);
    EXPECT_EQ(merged.remark, u"well done\ngood start"_s);
    // With points on both sides the first record's stay, even when they are lower: 9 is kept
    // against 12.
    second.Points = 12.0f;
    first.Points = 9.0f;
    EXPECT_EQ(GradingRecordExtensions::Merge(first, second, changed).Points, 9.0f);
}

// Assign copies the content of a criterion onto an existing one. The target keeps its id of 9 and
// its Level of 0, although the source has 5 and 2, so it can be updated in place without losing
// its identity or position.
TEST(GradingCriteria, AssignKeepsTheTargetsKeyAndLevel)
{
    GradingCriteria source;
    source.id = 5;
    source.title = u"Test"_s;
    source.gradingKeyFk = 4;
    source.weight = 3;
    source.Level = 2;
    GradingCriteria target;
    target.id = 9;
    GradingCriteria::Assign(target, source);
    EXPECT_EQ(target.id, 9);
    EXPECT_EQ(target.Level, 0);
    EXPECT_EQ(target.title, u"Test"_s);
    EXPECT_EQ(target.gradingKeyFk, 4);
    EXPECT_EQ(target.weight, 3);
    // A criterion counts as the final score as long as gradingcriteriaFK is unset.
    EXPECT_TRUE(target.IsFinalScore());
    target.gradingcriteriaFK = 1;
    EXPECT_FALSE(target.IsFinalScore());
}

TEST(GradingKey, LimitsAreWrittenWithADotAndReadWithDotOrComma)
{
    // Semicolons part the limits because a comma may serve as the decimal mark when reading.
    // Numbers take their short form: 0.1 stays "0.1" and 75 gets no decimals.
    EXPECT_EQ(GradingKey::FormatLimits({87.5, 75, 62.5, 0.1}), u"87.5;75;62.5;0.1"_s);
    EXPECT_EQ(GradingKey::ParseLimits(u"87.5;75;62.5;0"_s), (QList<double>{87.5, 75, 62.5, 0}));
    EXPECT_EQ(GradingKey::ParseLimits(u"87,5;75;62,5;0"_s), (QList<double>{87.5, 75, 62.5, 0}));
    EXPECT_TRUE(GradingKey::ParseLimits(u""_s).isEmpty());
    // One unreadable part rejects the whole text; it is not skipped, which would shift the limits
    // after it.
    EXPECT_THROW(GradingKey::ParseLimits(u"87.5;x"_s), FormatError);
    // German writes decimals with a comma, so this shows that neither direction follows the
    // default locale. That default holds for the whole process and has to be restored below.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(GradingKey::FormatLimits({87.5}), u"87.5"_s);
    EXPECT_EQ(GradingKey::ParseLimits(u"87.5"_s), QList<double>{87.5});
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Fixes the number of scales and which come first and last. The set holds each identifier once, so
// a duplicate would bring its size below 37. Adding or removing a scale means changing this test
// too.
TEST(GradingSystem, HoldsTheThirtySevenScales)
{
    const QStringList& ids = GradingSystem::Identifiers();
    EXPECT_EQ(ids.size(), 37);
    EXPECT_EQ(ids.front(), u"de_eins_bis_sechs"_s);
    EXPECT_EQ(ids.back(), u"de_eins_bis_zehn_halbe"_s);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 37);
}

// A parent's result builds on its children, so each node is visited after all of its children, and
// siblings in their stored order.
TEST(GradingCriteriaRecordAggregate, CalculatesChildrenBeforeParentsOnce)
{
    auto node = [](const char16_t* title) {
        auto result = std::make_shared<GradingCriteriaRecordAggregate>();
        result->Criteria.title = QString::fromUtf16(title);
        return result;
    };
    auto root = node(u"root");
    for (const char16_t* category : {u"A", u"B"}) {
        auto child = node(category);
        child->Children = {node(u"item"), node(u"item")};
        root->Children.push_back(child);
    }
    QStringList order;
    // The callback notes the title of each visited node. It dereferences the optional title, so
    // every node in the tree needs one.
    const auto record = [&](GradingCriteriaRecordAggregate& n) { order.append(*n.Criteria.title); };
    EXPECT_TRUE(root->Calculate(record));
    EXPECT_EQ(order, (QStringList{u"item"_s, u"item"_s, u"A"_s, u"item"_s, u"item"_s, u"B"_s, u"root"_s}));
    // The second run still reports success but visits nothing: the list stays at seven entries,
    // the root, two categories and four items.
    EXPECT_TRUE(root->Calculate(record));
    EXPECT_EQ(order.size(), 7);

    GradingCriteriaRecordAggregate item;
    item.Criteria.title = u"Test 1"_s;
    // The blank between title and grade is written even when there is no record to take a grade
    // from.
    EXPECT_EQ(item.ToString(), u"Test 1 "_s);
    item.Record = GradingRecord();
    item.Record->grade = 3;
    EXPECT_EQ(item.ToString(), u"Test 1 3"_s);
}

// Only the exact lower-case code is translated. Any other text comes back unchanged, so "bayern "
// keeps its blank and "atlantis" stays as it is, and null stays null.
TEST(HolidayExtensions, DisplayNamesOfRegionCodes)
{
    struct Case
    {
        std::optional<QString> code;
        std::optional<QString> name;
    };
    const Case cases[] = {
        {u"st.gallen"_s, u"Sankt Gallen"_s}, {u"vorarlberg"_s, u"Voralberg"_s},
        {u"thueringen"_s, u"Thüringen"_s},   {u"Bayern"_s, u"Bayern"_s},
        {u"bayern "_s, u"bayern "_s},        {u"bayern"_s, u"Bayern"_s},
        {u"atlantis"_s, u"atlantis"_s},      {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        Holiday holiday;
        holiday.regionCode = c.code;
        EXPECT_EQ(HolidayExtensions::GetDisplayName(holiday), c.name);
    }
}

// Starts from a matching plan and spoils one mark at a time; a single mismatch is enough for a no.
// A missing due date is a mismatch as well, not a wildcard.
TEST(Checklist, RecognisesTheSeatingPlanByAllFourMarks)
{
    Checklist plan;
    plan.courseFK = 1;
    plan.title = u"SeatingPlan"_s;
    plan.checklisttypeFK = u"checklist"_s;
    plan.dueDate = DateTime(2000, 1, 1, 0, 0, 0, 0, DateTimeKind::Local);
    EXPECT_TRUE(plan.IsSeatingPlanOf(1));
    EXPECT_FALSE(plan.IsSeatingPlanOf(2));
    Checklist todo = plan;
    todo.checklisttypeFK = u"todo"_s;
    EXPECT_FALSE(todo.IsSeatingPlanOf(1));
    Checklist otherDate = plan;
    otherDate.dueDate = DateTime(2000, 1, 2);
    EXPECT_FALSE(otherDate.IsSeatingPlanOf(1));
    otherDate.dueDate.reset();
    EXPECT_FALSE(otherDate.IsSeatingPlanOf(1));
}

TEST(SeatingPlan, LoadingSkipsUnplacedSeatsAndKeepsTheFirstOfOneCell)
{
    // A seat is stored as JSON in the remark of a checklist entry, so the builder sets nothing
    // else.
    auto entry = [](const char* remark) {
        ChecklistEntry e;
        e.remark = QString::fromUtf8(remark);
        return e;
    };
    const std::vector<ChecklistEntry> entries{
        entry(R"({"courseMembershipFK":1,"column":0,"row":0,"id":0})"),
        entry(R"({"courseMembershipFK":2,"column":null,"row":1,"id":0})"),
        entry(R"({"courseMembershipFK":3,"column":0,"row":0,"id":0})"),
        entry(R"({"courseMembershipFK":4,"column":2,"row":0,"id":0})"),
        entry(R"({"courseMembershipFK":5,"column":3,"row":null,"id":0})"),
    };
    // Entries 2 and 5 lack a column or a row and count as unplaced. Entry 3 claims the cell at
    // column 0, row 0 that entry 1 already holds, so the earlier one stays. Entries 1 and 4
    // remain, in their stored order.
    const auto seats = SeatingPlan::ReadSeats(entries);
    // ASSERT stops the test here if the count is wrong, because the lines below index into the
    // result.
    ASSERT_EQ(seats.size(), 2u);
    EXPECT_EQ(seats[0].courseMembershipFK, 1);
    EXPECT_EQ(seats[1].courseMembershipFK, 4);
    // A damaged entry costs only its own seat.
    const auto kept = SeatingPlan::ReadSeats({entry("Chalk"), entries[0]});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].courseMembershipFK, 1);
    EXPECT_TRUE(SeatingPlan::ReadSeats({}).empty());
}

// A null or empty name adds no initial, while the full name always keeps the blank between its two
// parts, as in "anna ".
TEST(StudentExtensions, NamesAndInitials)
{
    Student student;
    student.firstName = u"anna"_s;
    student.lastName = u""_s;
    EXPECT_EQ(StudentExtensions::Initials(student), u"A"_s);
    EXPECT_EQ(StudentExtensions::FullName(student), u"anna "_s);
    student.firstName.reset();
    student.lastName = u"berg"_s;
    EXPECT_EQ(StudentExtensions::Initials(student), u"B"_s);
    student.lastName = u""_s;
    EXPECT_EQ(StudentExtensions::Initials(student), u""_s);
    student.firstName = u"ö"_s;
    // Upper-casing a whole string turns ß into SS. Initials must stay one character per name, so ß
    // is kept as it is.
    student.lastName = u"ßa"_s;
    EXPECT_EQ(student.ToString(), u"ö ßa"_s);
    EXPECT_EQ(StudentExtensions::Initials(student), u"Öß"_s) << "two letters, never \"ÖSS\"";
}

// The birthday is stored as text and read on request. Null, empty and unreadable texts all give no
// date instead of an error.
TEST(Student, BirthdayFromItsStoredText)
{
    Student student;
    student.birthday = u"2012-03-04 00:00:00.000"_s;
    EXPECT_EQ(student.GetBirthday(), DateTime(2012, 3, 4));
    for (const auto& text :
         {std::optional<QString>(), std::optional<QString>(u""_s), std::optional<QString>(u"soon"_s)}) {
        student.birthday = text;
        EXPECT_EQ(student.GetBirthday(), std::nullopt);
    }
}

namespace {

// The default gender of 0 leaves it unspecified; the sorting tests below use 1 for female and 2
// for male.
Student Pupil(const char16_t* first, const char16_t* last, std::optional<QString> id = std::nullopt,
              int gender = 0)
{
    Student student;
    student.firstName = QString::fromUtf16(first);
    student.lastName = QString::fromUtf16(last);
    student.studentId = std::move(id);
    student.gender = gender;
    return student;
}

// Sorts and turns the result into texts for comparing. The id is appended after "#" because
// students of the same name could not be told apart otherwise.
QStringList Order(const std::vector<Student>& students, bool byFirstName, bool idFirst,
                  GenderSortingStrategy strategy)
{
    QStringList names;
    for (const Student& student : StudentHelper::GetSortedStudents(students, byFirstName, idFirst, strategy))
        names.append(student.ToString() + (student.studentId ? u"#"_s + *student.studentId : QString()));
    return names;
}

} // namespace

// Walks through the sort rules one at a time, each with a list in which only that rule explains
// the expected order.
TEST(StudentHelper, OneOrderForEveryList)
{
    using G = GenderSortingStrategy;
    // The leading name is compared on its own before the other one. Joined without a gap,
    // "AnnaJones" would come before "AnnSmith", which is not the order wanted by first name.
    const std::vector<Student> annas{Pupil(u"Anna", u"Jones"), Pupil(u"Ann", u"Smith")};
    EXPECT_EQ(Order(annas, true, false, G::Ignore), (QStringList{u"Ann Smith"_s, u"Anna Jones"_s}));
    EXPECT_EQ(Order(annas, false, false, G::Ignore), (QStringList{u"Anna Jones"_s, u"Ann Smith"_s}));

    // Case does not separate names: a comparison by character code would put "Tom Zeller" before
    // "tom adler".
    const std::vector<Student> sameFirst{Pupil(u"Tom", u"Zeller"), Pupil(u"Tom", u"Adler"),
                                         Pupil(u"tom", u"adler")};
    EXPECT_EQ(Order(sameFirst, true, false, G::Ignore),
              (QStringList{u"Tom Adler"_s, u"tom adler"_s, u"Tom Zeller"_s}));

    // With equal names the id decides, even though idFirst is false.
    const std::vector<Student> withIds{Pupil(u"Tom", u"Adler", u"9"_s), Pupil(u"Tom", u"Adler", u"3"_s),
                                       Pupil(u"Zoe", u"Abel")};
    EXPECT_EQ(Order(withIds, true, false, G::Ignore),
              (QStringList{u"Tom Adler#3"_s, u"Tom Adler#9"_s, u"Zoe Abel"_s}));

    const std::vector<Student> byId{Pupil(u"Ann", u"B", u"2"_s), Pupil(u"Zed", u"A", u"1"_s),
                                    Pupil(u"Al", u"C")};
    EXPECT_EQ(Order(byId, true, true, G::Ignore), (QStringList{u"Zed A#1"_s, u"Ann B#2"_s, u"Al C"_s}));
    // Students with an id come before those without one in this mode too: "Al C" is last although
    // Al sorts before Ann. The switch only decides whether ids or names order those who have an
    // id.
    EXPECT_EQ(Order(byId, true, false, G::Ignore), (QStringList{u"Ann B#2"_s, u"Zed A#1"_s, u"Al C"_s}));

    // By name the order would be A, B, C, so any other order must come from the gender rule.
    // Students of unspecified gender go last under both strategies.
    const std::vector<Student> genders{Pupil(u"A", u"None"), Pupil(u"B", u"Male", std::nullopt, 2),
                                       Pupil(u"C", u"Female", std::nullopt, 1)};
    EXPECT_EQ(Order(genders, true, false, G::FemaleFirst),
              (QStringList{u"C Female"_s, u"B Male"_s, u"A None"_s}));
    EXPECT_EQ(Order(genders, true, false, G::MaleFirst),
              (QStringList{u"B Male"_s, u"C Female"_s, u"A None"_s}));
    EXPECT_EQ(Order(genders, true, false, G::Ignore), (QStringList{u"A None"_s, u"B Male"_s, u"C Female"_s}));

    // An empty leading name sorts before any other. The blanks in the expected texts come from
    // ToString, which writes its separator even beside an empty name.
    const std::vector<Student> emptyLeading{Pupil(u"Zoe", u""), Pupil(u"", u"Adam")};
    EXPECT_EQ(Order(emptyLeading, true, false, G::Ignore), (QStringList{u" Adam"_s, u"Zoe "_s}));
}

// A sort makes each student's names once, not in every comparison: it gives the order of the
// comparison itself, for both kinds of list, also where one leading name holds another or is empty.
TEST(StudentHelper, SortGivesTheOrderOfTheComparison)
{
    using G = GenderSortingStrategy;
    // The names are picked to collide: Meyer begins Meyerhoff, Anna Jones appears twice with
    // different case and gender, some names are empty, and Hans Meyer mirrors Meyer Hans so that
    // the choice of leading name matters.
    const std::vector<Student> students{Pupil(u"Meyer", u"Hans"),
                                        Pupil(u"Meyerhoff", u"Anna"),
                                        Pupil(u"eyer", u"Zed"),
                                        Pupil(u"", u"Otto"),
                                        Pupil(u"Ann", u"Smith", u"7"_s),
                                        Pupil(u"anna", u"Jones", std::nullopt, 1),
                                        Pupil(u"Anna", u"jones", std::nullopt, 2),
                                        Pupil(u"\u00c4nne", u"Berg"),
                                        Pupil(u"Tom", u""),
                                        Pupil(u"Tom", u"Adler", u"3"_s),
                                        Pupil(u"Meyer", u"Adam"),
                                        Pupil(u"Hans", u"Meyer")};
    // Generic, because it has to take both the std::vector and the QList result.
    const auto names = [](const auto& sorted) {
        QStringList shown;
        for (const Student& student : sorted)
            shown.append(student.ToString() + (student.studentId ? u"#"_s + *student.studentId : QString()));
        return shown;
    };
    for (const bool byFirstName : {true, false}) {
        for (const bool idFirst : {false, true}) {
            for (const G strategy : {G::Ignore, G::FemaleFirst, G::MaleFirst}) {
                std::vector<Student> expected = students;
                // The expected order is sorted with the comparer itself. A stable sort leaves
                // students that compare equal in input order, so GetSortedStudents has to preserve
                // that order as well.
                std::stable_sort(expected.begin(), expected.end(),
                                 StudentComparer(strategy, byFirstName, idFirst));
                const QList<Student> list(students.begin(), students.end());
                EXPECT_EQ(names(StudentHelper::GetSortedStudents(students, byFirstName, idFirst, strategy)),
                          names(expected))
                    << byFirstName << idFirst << int(strategy);
                EXPECT_EQ(names(StudentHelper::GetSortedStudents(list, byFirstName, idFirst, strategy)),
                          names(expected))
                    << byFirstName << idFirst << int(strategy);
            }
        }
    }
}

namespace {

// Builds a course chain: a head and its terms as separate objects. The head is not added to the
// terms by itself, so callers list its id among termIds when it should also be a term.
std::shared_ptr<CourseAggregate> Chain(int headId, const char16_t* title, std::vector<int> termIds)
{
    auto chain = std::make_shared<CourseAggregate>();
    chain->Course.id = headId;
    chain->Course.title = QString::fromUtf16(title);
    for (int id : termIds) {
        auto term = std::make_shared<CourseAggregate>();
        term->Course.id = id;
        chain->Terms.push_back(term);
    }
    return chain;
}

} // namespace

TEST(CourseTreeAggregate, FindsChainsAndTerms)
{
    CourseTreeAggregate tree;
    const auto a = Chain(1, u"Math 2b", {1, 7, 5, 9, 2});
    const auto b = Chain(3, u"History 8a", {3});
    tree.Courses = {a, b};
    // Term ids are mapped to their chains. 7 and 5 both belong to the first chain, which is still
    // returned once, and the result follows the tree's order rather than that of the ids.
    EXPECT_EQ(tree.GetRunningMemberCourses({7, 3, 5}), (std::vector<std::shared_ptr<CourseAggregate>>{a, b}));
    // An id found in no chain is ignored.
    EXPECT_EQ(tree.GetRunningMemberCourses({42, 3}), (std::vector<std::shared_ptr<CourseAggregate>>{b}));
    EXPECT_TRUE(tree.GetRunningMemberCourses({}).empty());
    const auto terms = tree.GetTerms(1, {9, 2, 42});
    ASSERT_EQ(terms.size(), 2u);
    EXPECT_EQ(terms[0]->Course.id, 9);
    EXPECT_EQ(terms[1]->Course.id, 2);
    // The first argument must be the id of a chain's head. 7 is only a term, so the call throws
    // instead of returning an empty list.
    EXPECT_THROW(tree.GetTerms(7, {9}), InvalidOperationError);
    // Id 1 belongs both to the head and to its first term; the lookup returns the head.
    EXPECT_EQ(tree.GetCourse(1), a.get());
    EXPECT_EQ(tree.GetCourse(5)->Course.id, 5);
    EXPECT_EQ(tree.GetCourse(42), nullptr);
    EXPECT_EQ(tree.ToString(), u"Math 2b;History 8a"_s);
    CourseTreeAggregate single;
    single.Courses = {b};
    EXPECT_EQ(single.ToString(), u"History 8a"_s);

    StudentCourseAggregate student;
    student.Student = Pupil(u"Ann", u"Smith");
    student.CourseTree = tree;
    EXPECT_TRUE(student.ToString().endsWith(u" -> Math 2b;History 8a"_s));
    EXPECT_FALSE(student.IsActive());
    // Assigning the tree copies the list of shared pointers, not the courses behind them, so a
    // change made through b is seen by the student's tree as well.
    b->IsMember = true;
    EXPECT_TRUE(student.IsActive());
    // A student is active if some chain has them as a member and its course is not hidden. Here b
    // was the only such chain, and a student without courses is not active either.
    b->Course.isHidden = true;
    EXPECT_FALSE(student.IsActive());
    EXPECT_FALSE(StudentCourseAggregate().IsActive());
}

TEST(Event, TextForm)
{
    Event event;
    // Unset type and content leave their separators in place, hence the two blanks at the end.
    EXPECT_EQ(event.ToString(), u"Event: Orvanta.Vellora.Models.Event  "_s);
    event.type = u"T"_s;
    event.content = u"{}"_s;
    EXPECT_EQ(event.ToString(), u"Event: Orvanta.Vellora.Models.Event T {}"_s);
}
