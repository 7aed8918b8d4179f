#include "calendar-control/datetimehelper.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vellora;

namespace {

enum : int
{
    Sunday = 0,
    Monday = 1,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    Saturday = 6
};

TEST(DateTimeHelper, WeekBeginsOnTheLastFirstDayOnOrBeforeTheDate)
{
    struct Case
    {
        QDate Date;
        int FirstDay;
        QDate Expected;
    };
    const Case cases[] = {
        {QDate(2024, 3, 10), Monday, QDate(2024, 3, 4)},     // a Sunday goes back six days
        {QDate(2024, 3, 4), Monday, QDate(2024, 3, 4)},      // a Monday is its own week start
        {QDate(2024, 3, 6), Sunday, QDate(2024, 3, 3)},      // Wednesday in a Sunday week
        {QDate(2024, 3, 9), Saturday, QDate(2024, 3, 9)},    // a Saturday week
        {QDate(2024, 3, 8), Saturday, QDate(2024, 3, 2)},    // Friday goes back six days
        {QDate(2024, 3, 31), Monday, QDate(2024, 3, 25)},    // the day the clocks change
        {QDate(2024, 1, 2), Wednesday, QDate(2023, 12, 27)}, // across the year
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeHelper::GetBeginWeek(c.Date, c.FirstDay), c.Expected)
            << c.Date.toString(Qt::ISODate).toStdString();
    }
}

TEST(DateTimeHelper, WeekendFollowsTheRegionOfTheCulture)
{
    using S = DayState;
    constexpr S W = S::WorkDay, E = S::Weekend, H = S::HalfDay;
    struct Case
    {
        const char16_t* Culture;
        std::vector<DayState> SundayToSaturday;
    };
    const Case cases[] = {
        {u"de-DE", {E, W, W, W, W, W, E}},
        {u"de_DE", {E, W, W, W, W, W, E}},
        {u"en-US", {E, W, W, W, W, W, E}},
        {u"ar-SA", {W, W, W, W, E, E, W}},
        {u"he-IL", {W, W, W, W, E, E, W}},
        {u"fa-IR", {W, W, W, W, H, E, W}},
        {u"th-TH", {E, W, W, W, W, W, H}},
        {u"ms-BN", {E, W, W, W, W, E, W}},
        // A neutral culture, a lower-case region, a region of three letters and the invariant culture
        // match no code.
        {u"ar", {E, W, W, W, W, W, E}},
        {u"ar-sa", {E, W, W, W, W, W, E}},
        {u"es-419", {E, W, W, W, W, W, E}},
        {u"", {E, W, W, W, W, W, E}},
        {u"C", {E, W, W, W, W, W, E}},
    };
    for (const Case& c : cases) {
        for (int weekday = Sunday; weekday <= Saturday; ++weekday) {
            EXPECT_EQ(DateTimeHelper::GetDayState(QStringView(c.Culture), weekday),
                      c.SundayToSaturday[static_cast<std::size_t>(weekday)])
                << QStringView(c.Culture).toString().toStdString() << " weekday " << weekday;
        }
    }
    EXPECT_EQ(DateTimeHelper::GetDayState(QLocale(QLocale::Arabic, QLocale::SaudiArabia), Thursday), E);
    EXPECT_EQ(DateTimeHelper::GetDayState(QLocale(QLocale::Arabic, QLocale::SaudiArabia), Friday), E);
    EXPECT_EQ(DateTimeHelper::GetDayState(QLocale(QLocale::German, QLocale::Germany), Saturday), E);
}

TEST(DateTimeHelper, WallClockIgnoresTheClockChange)
{
    // 31 March 2024 has 23 hours in Berlin; the wall clock still counts 24 from midnight to midnight.
    const QDate day(2024, 3, 31);
    EXPECT_EQ(DateTimeHelper::WallClockMsecs(day.addDays(1)) - DateTimeHelper::WallClockMsecs(day),
              DateTimeHelper::MsecsPerDay);
    EXPECT_EQ(DateTimeHelper::WallClockMsecs(QDateTime(day, QTime(4, 0))) -
                  DateTimeHelper::WallClockMsecs(day),
              4LL * 60 * 60 * 1000);
}

} // namespace
