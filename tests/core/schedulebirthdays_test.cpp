/*
 * Checks how birthdays are sorted into weeks, gathered into a list of students and mixed into a
 * week of the schedule. The first test passes all dates to the classification itself; the other
 * two write courses, students and birthdays through the commands and read them back through the
 * data service. The list depends on the current day, so its test sets the clock before it reads.
 */
#include "writepathfixture.h"

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

class BirthdaysTest : public WritePathTest
{
protected:
    // The clock is static, so a day set by Today would otherwise still hold in later tests of the
    // same process.
    ~BirthdaysTest() override { DateTime::SetClock(nullptr); }

    void Today(int year, int month, int day)
    {
        // At 10:00 UTC the local date is the given one in every zone from UTC-10 to UTC+13.
        const DateTime noon(year, month, day, 10, 0, 0, 0, DateTimeKind::Utc);
        DateTime::SetClock([noon] { return noon; });
    }
};

TEST_F(BirthdaysTest, KindsAroundAWednesday)
{
    const DateTime today(2026, 6, 10);
    const DateTime weekStart(2026, 6, 8);
    const DateTime weekEnd(2026, 6, 14);
    // The cases sit on the edges of the weeks: 1 and 7 June bound the last one, 8 and 14 this one,
    // 15 and 21 the next, while 31 May and 22 June lie one day outside. The 10th is also in this
    // week, but Today wins.
    const struct
    {
        int month;
        int day;
        BirthdayType type;
    } cases[] = {
        {6, 10, BirthdayType::Today},    {6, 8, BirthdayType::ThisWeek}, {6, 14, BirthdayType::ThisWeek},
        {6, 1, BirthdayType::LastWeek},  {6, 7, BirthdayType::LastWeek}, {6, 15, BirthdayType::NextWeek},
        {6, 21, BirthdayType::NextWeek}, {6, 22, BirthdayType::None},    {5, 31, BirthdayType::None}};
    for (const auto& c : cases) {
        EXPECT_EQ(DataService::GetBirthdayType(DateTime(2001, c.month, c.day), today, weekStart, weekEnd),
                  c.type)
            << c.month << "-" << c.day;
    }
}

TEST_F(BirthdaysTest, TheListTakesEachStudentOfTheShownCurrentCoursesOnce)
{
    const Course math = NewCourse(u"Math"_s);
    const Course art = NewCourse(u"Art"_s);
    const Course hidden = NewCourse(u"Hidden"_s);
    const Student both = NewStudent(math, u"Both"_s);
    Await(commands->AddStudentsToCourse(art.id, QList<int>{both.id}));
    const Student leap = NewStudent(math, u"Leap"_s);
    // Away's birthday, 2 March, falls in the week shown, so only the hidden course keeps this
    // student out of the list.
    const Student away = NewStudent(hidden, u"Away"_s);
    NewStudent(math, u"None"_s);
    Await(commands->HideCourse(hidden.id));
    Await(commands->ChangeBirthday(both.id, DateTime(2010, 3, 3)));
    Await(commands->ChangeBirthday(leap.id, DateTime(2012, 2, 29)));
    Await(commands->ChangeBirthday(away.id, DateTime(2010, 3, 2)));

    // Monday 1 March 2027, a common year: 29 February is placed on 28 February.
    Today(2027, 3, 1);
    const auto list = data->GetStudentsWithBirthdays1Week();
    ASSERT_EQ(list.size(), 2);
    // This week comes before last week, so 3 March stands ahead of 28 February.
    EXPECT_EQ(list[0].Student.id, both.id);
    EXPECT_EQ(list[0].BirthdayType, BirthdayType::ThisWeek);
    EXPECT_EQ(list[1].Student.id, leap.id);
    EXPECT_EQ(list[1].Birthday, DateTime(2027, 2, 28));
    EXPECT_EQ(list[1].BirthdayType, BirthdayType::LastWeek);
}

TEST_F(BirthdaysTest, AWeekOfTheScheduleListsAllDayEntriesFirst)
{
    using R = AppointmentRuleRepetitionEnum;
    const Course math = NewCourse(u"Math"_s);
    const Student ada = NewStudent(math, u"Ada"_s);
    const Student leap = NewStudent(math, u"Leap"_s);
    Await(commands->ChangeBirthday(ada.id, DateTime(2012, 3, 4)));
    // Placed on 28 February in 2027, the day before the week begins, so it adds no entry and three
    // remain.
    Await(commands->ChangeBirthday(leap.id, DateTime(2012, 2, 29)));
    Await(commands->AddLessons(math.id, {}, DateTime(2027, 3, 2), DateTime(2027, 3, 2),
                               TimeSpan::FromHours(9), TimeSpan::FromHours(10), R::Once, false));
    Await(commands->AddAppointments(u"Trip"_s, {}, {}, DateTime(2027, 3, 3), DateTime(2027, 3, 3), {}, {},
                                    R::Once, false, true));
    QList<DateTime> week;
    for (int day = 0; day < 7; ++day) {
        week << DateTime(2027, 3, 1).AddDays(day);
    }
    const auto entries = data->GetCourseAppointmentAppointmentRules(week);
    ASSERT_EQ(entries.size(), 3);
    // The trip of 3 March and the birthday of 4 March both stand before the lesson, although the
    // lesson is on 2 March.
    EXPECT_EQ(entries[0].Appointment.descriptionShort, u"Trip"_s);
    EXPECT_TRUE(entries[1].IsBirthday);
    EXPECT_EQ(entries[1].Appointment.descriptionShort, u"Ada Test - Birthday"_s);
    EXPECT_EQ(entries[1].Appointment.firstDay, DateTime(2027, 3, 4));
    ASSERT_TRUE(entries[2].Course.has_value());
    EXPECT_EQ(entries[2].Course->id, math.id);
    for (const auto& entry : entries) {
        // Date holds the first day of the week asked for, not the entry's own day, which is in
        // Appointment.firstDay.
        EXPECT_EQ(entry.Date, DateTime(2027, 3, 1));
    }
    EXPECT_TRUE(data->GetCourseAppointmentAppointmentRules(std::nullopt).isEmpty());
}

} // namespace
} // namespace vellora::test
