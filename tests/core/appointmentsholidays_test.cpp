/*
 * Checks how appointment rules expand into dated appointments, how blocking appointments and
 * holidays hide lessons, and how far a change to a series reaches. Tests write through commands,
 * then read through data, either the raw tables or the filtered GetAppointments queries, and
 * several end by comparing memory with the database. Both suite names stand for the same fixture
 * class, and GoogleTest builds a new fixture object for each test. Row positions such as all[0]
 * rely on appointments being listed in the order they were added.
 */
#include "writepathfixture.h"

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

using AppointmentsTest = WritePathTest;
using HolidaysTest = WritePathTest;

// Turns the first days into ISO text, so that one list comparison checks number, order and dates
// together and a failure prints readable days.
QStringList Days(const QList<Appointment>& appointments)
{
    QStringList days;
    for (const Appointment& a : appointments) {
        days << a.firstDay.ToString(u"yyyy-MM-dd");
    }
    return days;
}

// One rule and the days it must produce. The last date is inclusive: a weekly rule from 2
// September 2024 to Monday the 30th has five lessons, and one to Sunday the 29th has four.
struct RecurrenceCase
{
    const char* name;
    AppointmentRuleRepetitionEnum frequency;
    DateTime first;
    DateTime last;
    QStringList days;
};

TEST_F(AppointmentsTest, RulesExpandIntoTheirLessons)
{
    using R = AppointmentRuleRepetitionEnum;
    // Saturday counts as a work day: from Friday 6 September 2024 the series goes on with the 7th,
    // skips Sunday the 8th and continues on the 9th. Monthly and yearly rules fall back to the
    // month's last day when the date does not exist, so 31 January is followed by 28 February, or
    // by the 29th in a leap year.
    const RecurrenceCase cases[] = {
        {"weekly to a Monday",
         R::EveryWeek,
         DateTime(2024, 9, 2),
         DateTime(2024, 9, 30),
         {u"2024-09-02"_s, u"2024-09-09"_s, u"2024-09-16"_s, u"2024-09-23"_s, u"2024-09-30"_s}},
        {"weekly to a Sunday",
         R::EveryWeek,
         DateTime(2024, 9, 2),
         DateTime(2024, 9, 29),
         {u"2024-09-02"_s, u"2024-09-09"_s, u"2024-09-16"_s, u"2024-09-23"_s}},
        // Berlin leaves summer time on 27 October; the lessons stay on Mondays.
        {"weekly across the clock change",
         R::EveryWeek,
         DateTime(2024, 10, 21),
         DateTime(2024, 11, 4),
         {u"2024-10-21"_s, u"2024-10-28"_s, u"2024-11-04"_s}},
        {"every two weeks",
         R::EveryTwoWeeks,
         DateTime(2024, 9, 3),
         DateTime(2024, 10, 1),
         {u"2024-09-03"_s, u"2024-09-17"_s, u"2024-10-01"_s}},
        {"work days from a Friday",
         R::EveryWorkDay,
         DateTime(2024, 9, 6),
         DateTime(2024, 9, 10),
         {u"2024-09-06"_s, u"2024-09-07"_s, u"2024-09-09"_s, u"2024-09-10"_s}},
        // Counted from the first date, so the 31st comes back where the month has one.
        {"monthly from the 31st",
         R::EveryMonth,
         DateTime(2025, 1, 31),
         DateTime(2025, 5, 31),
         {u"2025-01-31"_s, u"2025-02-28"_s, u"2025-03-31"_s, u"2025-04-30"_s, u"2025-05-31"_s}},
        {"monthly in a leap year",
         R::EveryMonth,
         DateTime(2024, 1, 31),
         DateTime(2024, 3, 31),
         {u"2024-01-31"_s, u"2024-02-29"_s, u"2024-03-31"_s}},
        {"yearly from 29 February",
         R::EveryYear,
         DateTime(2024, 2, 29),
         DateTime(2028, 12, 31),
         {u"2024-02-29"_s, u"2025-02-28"_s, u"2026-02-28"_s, u"2027-02-28"_s, u"2028-02-29"_s}},
        {"once", R::Once, DateTime(2024, 9, 2), DateTime(2024, 9, 2), {u"2024-09-02"_s}},
        {"ending before it starts", R::EveryWeek, DateTime(2024, 9, 2), DateTime(2024, 9, 1), {}},
    };
    // All cases add to this one course, so its lessons pile up over the loop; the checks therefore
    // read by rule and not by course.
    const Course course = NewCourse(u"Math"_s);
    for (const RecurrenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Await(commands->AddLessons(course.id, u"R1"_s, c.first, c.last, TimeSpan::FromHours(8),
                                   TimeSpan::FromHours(9), c.frequency, false));
        // The rule just added is expected at the end of the table. This holds for the case that
        // ends before it starts as well: its rule must be stored without lessons, or last() would
        // return the "once" rule and its single lesson.
        const AppointmentRule rule = data->Tables().appointmentRules.Get()->last();
        const QList<Appointment> lessons = data->GetAppointments(rule);
        EXPECT_EQ(Days(lessons), c.days);
        for (const Appointment& lesson : lessons) {
            // A lesson with clock times ends on the day it starts; only all-day appointments have
            // a last day one later.
            EXPECT_EQ(lesson.lastDay, lesson.firstDay);
            EXPECT_EQ(lesson.startTime, TimeSpan::FromHours(8));
            EXPECT_EQ(lesson.courseFK, course.id);
            EXPECT_EQ(lesson.room, u"R1"_s);
        }
    }
    ExpectMemoryEqualsDatabase();
}

TEST_F(AppointmentsTest, AllDayAppointmentsEndAtTheNextMidnight)
{
    using R = AppointmentRuleRepetitionEnum;
    // The two closing flags are "blocks lessons" and "all day". The end is passed as the last day
    // itself, 4 March, and is stored as the midnight after it, 5 March.
    Await(commands->AddAppointments(u"Trip"_s, u"d"_s, {}, DateTime(2024, 3, 4), DateTime(2024, 3, 4), {}, {},
                                    R::Once, false, true));
    Await(commands->AddAppointments(u"Club"_s, {}, {}, DateTime(2024, 3, 4), DateTime(2024, 3, 18), {}, {},
                                    R::EveryWeek, false, true));
    Await(commands->AddAppointments(u"Meeting"_s, {}, {}, DateTime(2024, 3, 4), DateTime(2024, 3, 4),
                                    TimeSpan::FromHours(14), TimeSpan::FromHours(15), R::Once, false, false));
    const auto all = *data->Tables().appointments.Get();
    // One trip, three club days (4, 11 and 18 March) and one meeting make five rows, at positions
    // 0, 1 to 3, and 4.
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all[0].lastDay, DateTime(2024, 3, 5));
    EXPECT_EQ(all[0].descriptionShort, u"Trip"_s);
    // Every occurrence spans its own single day; none reaches to the end of the series.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(all[i].lastDay, all[i].firstDay.AddDays(1));
    }
    EXPECT_EQ(all[4].lastDay, all[4].firstDay);
}

TEST_F(AppointmentsTest, ABlockerHidesOnlyTheLessonsItCoversWhole)
{
    using R = AppointmentRuleRepetitionEnum;
    const Course course = NewCourse(u"Math"_s);
    const DateTime day(2024, 3, 3);
    // The lesson from 10:15 to 11:00 lies inside the blocker from 10:00 to 11:00. Both end at the
    // same minute, which still counts as covered.
    Await(commands->AddLessons(course.id, {}, day, day, TimeSpan::FromMinutes(615), TimeSpan::FromHours(11),
                               R::Once, false));
    // This one runs from 9:45 to 10:30. It overlaps the blocker by half an hour but starts before
    // it, so it stays visible.
    Await(commands->AddLessons(course.id, {}, day, day, TimeSpan::FromMinutes(585),
                               TimeSpan::FromMinutes(630), R::Once, false));
    Await(commands->AddAppointments(u"Conference"_s, {}, {}, day, day, TimeSpan::FromHours(10),
                                    TimeSpan::FromHours(11), R::Once, true, false));
    const auto visible = data->GetAppointments(course, true);
    ASSERT_EQ(visible.size(), 1);
    EXPECT_EQ(visible[0].startTime, TimeSpan::FromMinutes(585));
    // With false the blockers are not applied, so both lessons come back.
    EXPECT_EQ(data->GetAppointments(course, false).size(), 2);
    // The schedule keeps the blocker itself and the free lesson.
    EXPECT_EQ(data->GetAppointments(day, true).size(), 2);
}

TEST_F(AppointmentsTest, ABlockerHidesTheOthersItCoversButNeverItself)
{
    using R = AppointmentRuleRepetitionEnum;
    const Course course = NewCourse(u"Math"_s);
    const DateTime holiday(2024, 3, 4);
    const DateTime conference(2024, 3, 5);
    Await(commands->AddLessons(course.id, {}, holiday, holiday, TimeSpan::FromHours(8),
                               TimeSpan::FromHours(9), R::Once, false));
    Await(commands->AddLessons(course.id, {}, conference, conference, TimeSpan::FromHours(8),
                               TimeSpan::FromHours(9), R::Once, false));
    // An all-day blocker needs no times: it reaches from midnight to midnight and so covers the
    // lesson from 8 to 9.
    Await(commands->AddAppointments(u"Holiday"_s, {}, {}, holiday, holiday, {}, {}, R::Once, true, true));
    // This is a copy of the list, so the references into it and the ids used below stay valid when
    // the tables are loaded again.
    const auto all = *data->Tables().appointments.Get();
    ASSERT_EQ(all.size(), 3);
    const Appointment& lesson = all[0];
    const Appointment& blocking = all[2];
    // Without its rule checked the holiday is tested like any appointment: it hides the lesson only.
    EXPECT_EQ(data->RemoveBlockedAppointments({blocking}, false).size(), 1);
    // The lesson is not in the list with its blocker, yet it is removed: blockers are looked up in
    // the stored data, not among the appointments passed in.
    EXPECT_TRUE(data->RemoveBlockedAppointments({lesson}, false).isEmpty());

    // A lesson marked as blocking stays in the schedule and in its course.
    data->Connection()->Execute(u"UPDATE Appointment SET cancelsLessons = 1 WHERE id = ?"_s, {all[1].id});
    // The statement above goes straight to the database, so the tables in memory do not know of
    // the flag until they are loaded again.
    Await(data->LoadInMemory());
    // The marked lesson covers its own time exactly and would vanish here if a blocker were tested
    // against itself.
    const auto shown = data->GetAppointments(conference, true);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].id, all[1].id);
    // The course has two lessons: the one on 4 March is hidden by the holiday, the marked one on 5
    // March remains.
    const auto visible = data->GetAppointments(course, true);
    ASSERT_EQ(visible.size(), 1);
    EXPECT_EQ(visible[0].id, all[1].id);
}

TEST_F(AppointmentsTest, ScopesOfAChange)
{
    using R = AppointmentRuleRepetitionEnum;
    const Course course = NewCourse(u"Math"_s);
    Await(commands->AddLessons(course.id, u"R1"_s, DateTime(2024, 9, 2), DateTime(2024, 11, 4),
                               TimeSpan::FromHours(8), TimeSpan::FromHours(9), R::EveryWeek, false));
    const AppointmentRule rule = data->Tables().appointmentRules.Get()->first();
    QList<Appointment> lessons = data->GetAppointments(rule);
    // Mondays from 2 September to 4 November 2024, both included, make ten lessons.
    ASSERT_EQ(lessons.size(), 10);

    // The order of these five changes is what is tested: first single lessons, then the lessons
    // from the third on, then the whole series.
    Await(commands->ChangeAppointmentLocation(lessons[0].id, u"Lab"_s));
    Await(commands->ChangeAppointmentTitleDescription(lessons[1].id, u"Own"_s, {}));
    Await(commands->ChangeAppointmentsTitleDescription(rule.id, u"From three"_s, {}, lessons[2].firstDay));
    Await(commands->ChangeAppointmentRuleTitleDescription(rule.id, u"Series"_s, {}));
    Await(commands->ChangeAppointmentRuleLocation(rule.id, u"R2"_s));
    lessons = data->GetAppointments(rule);
    // A new room for the series replaces even the room set for one lesson, "Lab". A new title does
    // not: it reaches the first lesson, which had none of its own, and leaves "Own" and "From
    // three" alone.
    EXPECT_EQ(lessons[0].room, u"R2"_s);
    EXPECT_EQ(lessons[0].descriptionShort, u"Series"_s);
    EXPECT_EQ(lessons[1].descriptionShort, u"Own"_s);
    for (int i = 2; i < 10; ++i) {
        EXPECT_EQ(lessons[i].descriptionShort, u"From three"_s);
    }

    // The given date is where the move begins. Monday 28 October becomes Wednesday the 30th of the
    // same week, while the 21st before it stays.
    Await(commands->ChangeAppointmentsDay(rule.id, DayOfWeek::Wednesday, lessons[8].firstDay));
    lessons = data->GetAppointments(rule);
    EXPECT_EQ(lessons[8].firstDay, DateTime(2024, 10, 30));
    EXPECT_EQ(lessons[7].firstDay, DateTime(2024, 10, 21));

    // Deleting from the first lesson's date on leaves the series empty, and the rule must then go
    // with its lessons.
    Await(commands->DeleteAppointments(rule.id, lessons[0].firstDay));
    EXPECT_EQ(Count(u"Appointment"_s), 0);
    EXPECT_EQ(Count(u"AppointmentRule"_s), 0);
    ExpectMemoryEqualsDatabase();
}

TEST_F(HolidaysTest, TheListsReadAsTheyAreDescribed)
{
    const QList<Holiday> holidays = DataService::ReadHolidayLists();
    // Matches region, title and start together, because a title alone recurs across regions and
    // years. A miss returns end(), which is why each result is asserted before it is read.
    const auto find = [&](const QString& region, const QString& title, const DateTime& start) {
        return std::find_if(holidays.begin(), holidays.end(), [&](const Holiday& h) {
            return h.regionCode == region && h.title == title && h.startsAt == start;
        });
    };
    const auto newYear = find(u"baden_wuerttemberg"_s, u"Neujahr"_s, DateTime(2014, 1, 1));
    ASSERT_NE(newYear, holidays.end());
    // The end is exclusive, as with all-day appointments: New Year's Day ends on 2 January, and
    // the Berlin holidays below, ending on the 11th, have the 10th as their last day.
    EXPECT_EQ(newYear->endsAt, DateTime(2014, 1, 2));
    const auto winter = find(u"berlin"_s, u"Winterferien"_s, DateTime(2018, 2, 5));
    ASSERT_NE(winter, holidays.end());
    EXPECT_EQ(winter->endsAt, DateTime(2018, 2, 11));
    const auto hamburg = find(u"hamburg"_s, u"Winterferien"_s, DateTime(2018, 2, 2));
    ASSERT_NE(hamburg, holidays.end());
    EXPECT_EQ(hamburg->endsAt, DateTime(2018, 2, 3));

    // The 53 regions of the source (16 German states, 9 Austrian states, 28 Swiss cantons and
    // half-cantons as the source lists them), each with holidays in every year it covers.
    QMap<QString, QSet<int>> years;
    for (const Holiday& h : holidays) {
        // The country is part of the key, so equal region codes in two countries would count as
        // two regions. Only the year of the start is noted: a holiday from December into January
        // counts for the old year.
        years[h.countryCode.value_or(QString()) + u':' + h.regionCode.value_or(QString())].insert(
            h.startsAt.Year());
    }
    EXPECT_EQ(years.size(), 53);
    for (auto region = years.cbegin(); region != years.cend(); ++region) {
        for (int year = 2014; year <= 2026; ++year) {
            EXPECT_TRUE(region.value().contains(year)) << region.key().toStdString() << " " << year;
        }
    }
}

TEST_F(HolidaysTest, ChoosingARegionBlocksItsLessonsAndReplacesTheLastOne)
{
    using R = AppointmentRuleRepetitionEnum;
    const Course course = NewCourse(u"Math"_s);
    Await(commands->AddLessons(course.id, {}, DateTime(2013, 12, 30), DateTime(2014, 1, 13),
                               TimeSpan::FromHours(8), TimeSpan::FromHours(9), R::EveryWeek, false));
    // Before a region is chosen, the Mondays 30 December, 6 January and 13 January are all
    // visible.
    EXPECT_EQ(data->GetAppointments(course, true).size(), 3);

    Await(commands->ChangeHolidays(u"baden_wuerttemberg"_s));
    for (const AppointmentRule& rule : *data->Tables().appointmentRules.Get()) {
        // Only rules made from a holiday carry this key; the course's own weekly rule is passed
        // over.
        if (rule.holidayFK) {
            EXPECT_TRUE(rule.isAllDay && rule.cancelsLessons);
            EXPECT_EQ(rule.frequency, static_cast<int>(R::Once));
        }
    }
    // Christmas holidays 23.12.2013-05.01.2014 cover 30 December; 6 January is a holiday too.
    const auto visible = data->GetAppointments(course, true);
    ASSERT_EQ(visible.size(), 1);
    EXPECT_EQ(visible[0].firstDay, DateTime(2014, 1, 13));

    // Taken while the holidays are in place, so it counts the lesson rule and the holiday rules
    // together.
    const int rules = Count(u"AppointmentRule"_s);
    // The code differs from the stored one in its capitals and must match no region: the old
    // holiday rules are removed, none are added, and only the lesson rule remains.
    Await(commands->ChangeHolidays(u"Baden_Wuerttemberg"_s));
    EXPECT_EQ(Count(u"AppointmentRule"_s), 1);
    EXPECT_GT(rules, 1);
    EXPECT_EQ(data->GetAppointments(course, true).size(), 3);
    ExpectMemoryEqualsDatabase();
}

// A lesson the teacher cancelled stays in its course and the schedule when a holiday comes to lie on
// its day, with the reason given; the holiday hides only the lessons that were to take place.
TEST_F(HolidaysTest, ALessonCancelledBeforeKeepsItsCancellationUnderAHoliday)
{
    using R = AppointmentRuleRepetitionEnum;
    const Course course = NewCourse(u"Math"_s);
    Await(commands->AddLessons(course.id, {}, DateTime(2013, 12, 30), DateTime(2014, 1, 13),
                               TimeSpan::FromHours(8), TimeSpan::FromHours(9), R::EveryWeek, false));
    // A copy from before the cancellation, used for its id; the stored state is read again at the
    // end.
    const Appointment cancelled = data->GetAppointments(course, true).first();
    ASSERT_EQ(cancelled.firstDay, DateTime(2013, 12, 30));
    Await(commands->CancelAppointment(cancelled.id, u"Sickness"_s));

    Await(commands->ChangeHolidays(u"baden_wuerttemberg"_s));
    QStringList shown;
    for (const Appointment& a : data->GetAppointments(course, true)) {
        shown << a.firstDay.ToString(u"yyyy-MM-dd") + u' ' + a.cancellation.value_or(QString());
    }
    // 6 January is missing because the holiday hides it. The entry for 13 January ends in a space,
    // as it has no reason to append.
    EXPECT_EQ(shown, (QStringList{u"2013-12-30 Sickness"_s, u"2014-01-13 "_s}));
    QStringList onTheDay;
    for (const Appointment& a : data->GetAppointments(DateTime(2013, 12, 30), true)) {
        // The day's schedule also holds the holiday itself, so only entries of the course are
        // looked at.
        if (a.courseFK == course.id) {
            onTheDay << a.cancellation.value_or(QString());
        }
    }
    EXPECT_EQ(onTheDay, QStringList{u"Sickness"_s});
    const std::optional<Appointment> stored = data->GetAppointment(cancelled.id);
    ASSERT_TRUE(stored.has_value());
    // Choosing the holidays must leave the stored flag and reason untouched, not just the filtered
    // lists.
    EXPECT_TRUE(stored->isCancelled);
    EXPECT_EQ(stored->cancellation, u"Sickness"_s);
    ExpectMemoryEqualsDatabase();
}

TEST_F(HolidaysTest, TheStartUpRebuildRunsOnce)
{
    // The start-up of the fixture ran it without a region: only the date was set.
    EXPECT_EQ(settings.m_LastHolidayUpdate, DateTime(2025, 8, 29));
    EXPECT_EQ(Count(u"AppointmentRule"_s), 0);
    // Setting the date back to the minimum makes the rebuild due again, this time with a region to
    // fill.
    settings.m_LastHolidayUpdate = DateTime::MinValue();
    settings.m_Holiday = u"wien"_s;
    Await(data->UpdateHolidays());
    EXPECT_EQ(settings.m_LastHolidayUpdate, DateTime(2025, 8, 29));
    const int rules = Count(u"AppointmentRule"_s);
    EXPECT_GT(rules, 0);
    // The region changes but the date is already set, so this second call must not rebuild and the
    // number of rules stays as it was.
    settings.m_Holiday = u"bayern"_s;
    Await(data->UpdateHolidays());
    EXPECT_EQ(Count(u"AppointmentRule"_s), rules);
}

} // namespace
} // namespace vellora::test
