/*
 * Checks the calendar type DateTime and the duration type TimeSpan, both counted in ticks of 100
 * nanoseconds, through construction, arithmetic, zone conversion, formatting and parsing.
 * Conversions expect a local zone one hour ahead of UTC in January and two in July; no test here
 * sets it, so it must be in place before they run. The clock is shared state, so the test that
 * replaces it also resets it.
 */
#include "common/datetime.h"
#include "common/error.h"

#include <gtest/gtest.h>

using namespace vellora;
using namespace Qt::StringLiterals;

TEST(DateTime, ComponentsRoundTripAcrossCenturiesAndLeapDays)
{
    struct Case
    {
        int y, m, d, h, mi, s, ms;
        DayOfWeek dow;
        int dayOfYear;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {1970, 1, 1, 0, 0, 0, 0, DayOfWeek::Thursday, 1},
        {2000, 2, 29, 23, 59, 59, 999, DayOfWeek::Tuesday, 60},
        {2016, 1, 1, 12, 0, 0, 0, DayOfWeek::Friday, 1},
        {2024, 12, 31, 7, 5, 9, 42, DayOfWeek::Tuesday, 366},
        {9999, 12, 31, 23, 59, 59, 999, DayOfWeek::Friday, 365},
    };
    for (const auto& c : cases) {
        const DateTime dt(c.y, c.m, c.d, c.h, c.mi, c.s, c.ms);
        EXPECT_EQ(dt.Year(), c.y);
        EXPECT_EQ(dt.Month(), c.m);
        EXPECT_EQ(dt.Day(), c.d);
        EXPECT_EQ(dt.Hour(), c.h);
        EXPECT_EQ(dt.Minute(), c.mi);
        EXPECT_EQ(dt.Second(), c.s);
        EXPECT_EQ(dt.Millisecond(), c.ms);
        EXPECT_EQ(dt.DayOfWeek(), c.dow) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(dt.DayOfYear(), c.dayOfYear);
    }
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // A millisecond has 10000 ticks, so 9999 more after .999 reach the very last tick; one more
    // would leave the range.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999).Ticks(), DateTime::MaxTicks);
}

TEST(DateTime, RejectsComponentsOutOfRange)
{
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentError);
    EXPECT_THROW(DateTime(0, 1, 1), ArgumentError);
    EXPECT_THROW(DateTime(2024, 13, 1), ArgumentError);
    EXPECT_THROW(DateTime(2024, 1, 1, 24), ArgumentError);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), ArgumentError);
    EXPECT_THROW(DateTime::MinValue().AddDays(-1), ArgumentError);
}

TEST(DateTime, AddMonthsClampsToTheMonthsLastDay)
{
    const DateTime jan31(2024, 1, 31, 8, 30);
    // The day is cut to the target month's length from the original date: one month gives 29
    // February, but two give 31 March, so the sum must not be built month by month.
    EXPECT_EQ(jan31.AddMonths(1), DateTime(2024, 2, 29, 8, 30));
    EXPECT_EQ(jan31.AddMonths(2), DateTime(2024, 3, 31, 8, 30));
    EXPECT_EQ(jan31.AddMonths(-2), DateTime(2023, 11, 30, 8, 30));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2024, 12, 15).AddMonths(1), DateTime(2025, 1, 15));
}

TEST(DateTime, CalendarDaysDoNotShiftAcrossDaylightSaving)
{
    // 31 March 2024 is the spring change in Europe/Berlin; a lesson at 08:00 stays at 08:00.
    const DateTime before(2024, 3, 30, 8, 0, 0, 0, DateTimeKind::Local);
    // The day of the change has 23 hours, so adding 24 elapsed hours would give 09:00; AddDays
    // moves the calendar date and keeps the clock reading.
    EXPECT_EQ(before.AddDays(1), DateTime(2024, 3, 31, 8, 0));
    EXPECT_EQ(before.AddDays(7).Hour(), 8);
}

TEST(DateTime, ConvertsBetweenUtcAndLocalWithTheZoneOfTheInstant)
{
    const DateTime winterUtc(2024, 1, 15, 12, 0, 0, 0, DateTimeKind::Utc);
    // Equality looks at the ticks and not the kind: the expected value has the default kind, while
    // the result is Local. The kind is therefore checked on its own.
    EXPECT_EQ(winterUtc.ToLocalTime(), DateTime(2024, 1, 15, 13, 0));
    EXPECT_EQ(winterUtc.ToLocalTime().Kind(), DateTimeKind::Local);
    const DateTime summerLocal(2024, 7, 15, 14, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(summerLocal.ToUniversalTime(), DateTime(2024, 7, 15, 12, 0));
    EXPECT_EQ(summerLocal.ToUniversalTime().Kind(), DateTimeKind::Utc);
}

TEST(DateTime, FormatsCustomPatternsWithInvariantDigits)
{
    const DateTime dt = DateTime(2012, 3, 4, 7, 5, 9, 42).AddTicks(1234);
    struct Case
    {
        QString format;
        QString expected;
    };
    const Case cases[] = {
        {u"yyyy-MM-dd HH:mm:ss"_s, u"2012-03-04 07:05:09"_s},
        {u"yyyy-MM-dd HH:mm:ss.fff"_s, u"2012-03-04 07:05:09.042"_s},
        {u"yyyyMMddHHmmss"_s, u"20120304070509"_s},
        {u"yyyy-MM-ddTHH:mm:ss.fffffff"_s, u"2012-03-04T07:05:09.0421234"_s},
        {u"d.M.yy"_s, u"4.3.12"_s},
        {u"'day' d"_s, u"day 4"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dt.ToString(c.format), c.expected) << c.format.toStdString();
    }
    // F drops trailing zeros, and the decimal point too when nothing is left: 500 ms gives .5 and
    // 0 ms no fraction.
    EXPECT_EQ(DateTime(2012, 3, 4, 7, 5, 9).ToString(u"HH:mm:ss.FFFFFFF"), u"07:05:09"_s);
    EXPECT_EQ(DateTime(2012, 3, 4, 7, 5, 9, 500).ToString(u"HH:mm:ss.FFFFFFF"), u"07:05:09.5"_s);
    // K writes Z for UTC, nothing for the default kind and the offset for local time.
    EXPECT_EQ(DateTime(2012, 3, 4, 0, 0, 0, 0, DateTimeKind::Utc).ToString(u"HH:mmK"), u"00:00Z"_s);
    EXPECT_EQ(DateTime(2012, 3, 4).ToString(u"HH:mmK"), u"00:00"_s);
    EXPECT_EQ(DateTime(2012, 7, 4, 0, 0, 0, 0, DateTimeKind::Local).ToString(u"K"), u"+02:00"_s);
}

TEST(DateTime, ParseExactIsStrict)
{
    EXPECT_EQ(DateTime::ParseExact(u"2012-03-04 07:05:09", u"yyyy-MM-dd HH:mm:ss"),
              DateTime(2012, 3, 4, 7, 5, 9));
    EXPECT_EQ(DateTime::ParseExact(u"20240229235959", u"yyyyMMddHHmmss"), DateTime(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(DateTime::ParseExact(u"2012-03-04 07:05:09.042", u"yyyy-MM-dd HH:mm:ss.fff"),
              DateTime(2012, 3, 4, 7, 5, 9, 42));
    // Each text breaks one rule: digit count, missing seconds, text left over, a date that does
    // not exist, hour 24, or no text at all. The result is empty and nothing is thrown.
    const QString bad[] = {u"2012-3-04 07:05:09"_s,  u"2012-03-04 07:05"_s,    u"2012-03-04 07:05:09x"_s,
                           u"2023-02-29 00:00:00"_s, u"2012-03-04 24:00:00"_s, u""_s};
    for (const auto& text : bad) {
        EXPECT_FALSE(DateTime::ParseExact(text, u"yyyy-MM-dd HH:mm:ss").has_value()) << text.toStdString();
    }
}

TEST(DateTime, ClockCanBeInjected)
{
    // The injected time is taken as UTC: 10:00 becomes 12:00 local in July, and Today drops the
    // time of day.
    DateTime::SetClock([] { return DateTime(2024, 7, 1, 10, 0); });
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 7, 1, 10, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 7, 1, 12, 0));
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 7, 1));
    // The injected clock would outlive this test, so it has to be reset for the ones after it;
    // UtcNow must still give a time when the function is empty.
    DateTime::SetClock({});
    EXPECT_GT(DateTime::UtcNow().Year(), 2020);
}

TEST(TimeSpan, ConstantFormRoundTrips)
{
    struct Case
    {
        TimeSpan span;
        QString text;
    };
    const Case cases[] = {
        {TimeSpan(0), u"00:00:00"_s},
        {TimeSpan(1, 5, 9), u"01:05:09"_s},
        {TimeSpan(2, 3, 4, 5), u"2.03:04:05"_s},
        {TimeSpan(1), u"00:00:00.0000001"_s},
        {TimeSpan(0, 0, 0, 0, 500), u"00:00:00.5000000"_s},
        {-TimeSpan(1, 2, 3, 4), u"-1.02:03:04"_s},
        {TimeSpan(std::numeric_limits<std::int64_t>::min()), u"-10675199.02:48:05.4775808"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.span.ToString(), c.text);
        // The smallest span is formatted but not parsed back: its magnitude, 2^63 ticks, is one
        // more than a positive 64-bit value can hold.
        if (c.span.Ticks() != std::numeric_limits<std::int64_t>::min()) {
            EXPECT_EQ(TimeSpan::Parse(c.text), c.span) << c.text.toStdString();
        }
    }
    EXPECT_EQ(TimeSpan::Parse(u"08:15"), TimeSpan(8, 15, 0));
    // The hour part stops at 23, as whole days have their own part before the dot.
    EXPECT_FALSE(TimeSpan::Parse(u"25:00:00").has_value());
    EXPECT_FALSE(TimeSpan::Parse(u"ab").has_value());
}

TEST(TimeSpan, ComponentsAndTotals)
{
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    EXPECT_DOUBLE_EQ(TimeSpan(1, 30, 0).TotalHours(), 1.5);
    EXPECT_EQ(TimeSpan::FromMinutes(90), TimeSpan(1, 30, 0));
    EXPECT_EQ(DateTime(2024, 1, 2) - DateTime(2024, 1, 1), TimeSpan(1, 0, 0, 0));
}
