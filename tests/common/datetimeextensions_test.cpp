/*
 * Checks calendar arithmetic on weeks, months and work days, the texts written for dates and
 * durations, and the reading of typed dates and times. Most tests run a table of inputs and
 * expected results through the functions with non-fatal checks, so one wrong row does not hide the
 * others. Where the result depends on the language, a ScopedLocale is created before the first
 * call and must stay alive until the last one.
 */
#include "common/datetimeextensions.h"
#include "common/timespanextensions.h"
#include "scopedlocale.h"

#include <gtest/gtest.h>

using namespace vellora;
using namespace vellora::DateTimeExtensions;
using namespace Qt::StringLiterals;

namespace {
// Monday 4 March 2024 ... Sunday 10 March 2024.
const DateTime Monday(2024, 3, 4, 9, 30);
const DateTime Wednesday(2024, 3, 6, 9, 30);
// The late hour matters: a week function that only moved whole days would return 23:15 and miss
// the expected midnight.
const DateTime Sunday(2024, 3, 10, 23, 15);
} // namespace

TEST(DateTimeExtensions, WeekBoundsAndEquivalentDaysAreMidnightOfTheRightDay)
{
    struct Case
    {
        const char* name;
        // Computed while the table is built, so every function under test has already run before
        // the first comparison.
        DateTime actual;
        DateTime expected;
    };
    // The second argument of StartOfWeek is the first day of the week, that of EndOfWeek the last.
    // For Sunday 10 March, a week ending on Sunday ends the same day, while one ending on Saturday
    // runs on to 16 March. EquivalentWeekDay stays within a Monday-to-Sunday week, so Sunday the
    // 10th leads back to Monday the 4th, and Monday the 4th leads forward to Sunday the 10th.
    const Case cases[] = {
        {"start of a Monday week on Monday", StartOfWeek(Monday, DayOfWeek::Monday), DateTime(2024, 3, 4)},
        {"start of a Monday week on Sunday", StartOfWeek(Sunday, DayOfWeek::Monday), DateTime(2024, 3, 4)},
        {"start of a Sunday week on Wednesday", StartOfWeek(Wednesday, DayOfWeek::Sunday),
         DateTime(2024, 3, 3)},
        {"end of a Sunday week on Sunday", EndOfWeek(Sunday, DayOfWeek::Sunday), DateTime(2024, 3, 10)},
        {"end of a Sunday week on Wednesday", EndOfWeek(Wednesday, DayOfWeek::Sunday), DateTime(2024, 3, 10)},
        {"end of a Saturday week on Sunday", EndOfWeek(Sunday, DayOfWeek::Saturday), DateTime(2024, 3, 16)},
        {"start of month", StartOfMonth(DateTime(2024, 2, 29, 13, 0)), DateTime(2024, 2, 1)},
        {"Monday of a Sunday's week", EquivalentWeekDay(Sunday, DayOfWeek::Monday), DateTime(2024, 3, 4)},
        {"Sunday of a Monday's week", EquivalentWeekDay(Monday, DayOfWeek::Sunday), DateTime(2024, 3, 10)},
        {"Friday of a Wednesday's week", EquivalentWeekDay(Wednesday, DayOfWeek::Friday),
         DateTime(2024, 3, 8)},
        // The last Sunday of March 2026 switches Berlin to summer time; calendar arithmetic ignores it.
        {"week across the clock change", StartOfWeek(DateTime(2026, 3, 29, 12, 0), DayOfWeek::Monday),
         DateTime(2026, 3, 23)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected)
            << c.name << ": " << c.actual.ToString(u"yyyy-MM-dd HH:mm").toStdString();
        // States the midnight rule by itself: a default TimeSpan is zero, so no row may carry over
        // hours from its input.
        EXPECT_EQ(c.actual.TimeOfDay(), TimeSpan()) << c.name;
    }
    // The rows above name no kind, so this covers it: a result rebuilt from year and month alone
    // would lose Utc.
    EXPECT_EQ(StartOfMonth(DateTime(2024, 2, 29, 13, 0, 0, 0, DateTimeKind::Utc)).Kind(), DateTimeKind::Utc);
}

TEST(DateTimeExtensions, CultureWeekAndIsoWeekDifferAroundNewYear)
{
    struct Case
    {
        DateTime day;
        int culture;
        int iso;
    };
    // The culture count starts week 1 on 1 January, however short that week is, and changes on
    // Mondays: Friday 1 January 2016 is week 1 and Monday the 4th is already week 2. In 2012, 1
    // January is a Sunday and fills week 1 alone, which pushes 31 December to week 54. The ISO
    // week belongs to the year of its Thursday: 1 January 2016 shares a week with Thursday 31
    // December 2015 and gets 53, while 31 December 2012 shares one with 3 January 2013 and gets 1.
    const Case cases[] = {
        {DateTime(2016, 1, 1), 1, 53},          {DateTime(2016, 1, 4), 2, 1},
        {DateTime(2021, 1, 1), 1, 53},          {DateTime(2024, 12, 31), 53, 1},
        {DateTime(2008, 12, 29), 53, 1},        {DateTime(2026, 12, 31), 53, 53},
        {DateTime(2012, 12, 31), 54, 1},        {DateTime(2023, 1, 1), 1, 52},
        {DateTime(2026, 3, 29, 2, 30), 13, 13}, {DateTime(2026, 3, 30), 14, 14},
    };
    for (const auto& c : cases) {
        const std::string day = c.day.ToString(u"yyyy-MM-dd").toStdString();
        EXPECT_EQ(WeekOfYear(c.day), c.culture) << day;
        EXPECT_EQ(GetIso8601WeekOfYear(c.day), c.iso) << day;
    }
}

TEST(DateTimeExtensions, AddWorkDaysSkipsWeekendsAndKeepsTheTime)
{
    struct Case
    {
        DateTime from;
        int days;
        DateTime expected;
    };
    // Only Monday to Friday use up the count. From Wednesday 6 March, five days are the 7th, 8th,
    // 11th, 12th and 13th. Starting on a weekend, the first work day reached counts as one, so
    // Saturday plus 1 is Monday and Sunday minus 1 is Friday. With zero nothing moves, not even
    // off a weekend.
    const Case cases[] = {
        {DateTime(2024, 3, 8, 10, 0), 1, DateTime(2024, 3, 11, 10, 0)},  // Friday -> Monday
        {DateTime(2024, 3, 9, 10, 0), 1, DateTime(2024, 3, 11, 10, 0)},  // Saturday -> Monday
        {DateTime(2024, 3, 4, 10, 0), -1, DateTime(2024, 3, 1, 10, 0)},  // Monday -> Friday before
        {DateTime(2024, 3, 9, 10, 0), 0, DateTime(2024, 3, 9, 10, 0)},   // zero keeps a Saturday
        {DateTime(2024, 3, 6, 10, 0), 5, DateTime(2024, 3, 13, 10, 0)},  // a whole week
        {DateTime(2024, 3, 10, 10, 0), -1, DateTime(2024, 3, 8, 10, 0)}, // Sunday -> Friday
        {DateTime(2026, 3, 27, 10, 0), 1, DateTime(2026, 3, 30, 10, 0)}, // across the clock change
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddWorkDays(c.from, c.days), c.expected)
            << c.from.ToString(u"yyyy-MM-dd").toStdString() << " + " << c.days;
    }
    EXPECT_TRUE(IsWeekEnd(DateTime(2024, 3, 9)));
    EXPECT_TRUE(IsWeekEnd(Sunday));
    EXPECT_FALSE(IsWeekEnd(Monday));
}

TEST(DateTimeExtensions, SqliteTextIsCultureIndependentAndPadded)
{
    // German writes dates day first and decimals with a comma, so text that followed the locale
    // would differ from the expected one.
    ScopedLocale german(u"de_DE"_s);
    // Every field is padded to a fixed width, 42 milliseconds becoming "042", so comparing the
    // texts also orders them by time.
    EXPECT_EQ(ToSqliteDateTime(DateTime(2012, 3, 4, 7, 5, 9, 42)), u"2012-03-04 07:05:09.042"_s);
    // The year is padded to four digits, and the Utc kind adds no suffix to the text.
    EXPECT_EQ(ToSqliteDateTime(DateTime(33, 1, 2, 23, 0, 0, 0, DateTimeKind::Utc)),
              u"0033-01-02 23:00:00.000"_s);
    EXPECT_EQ(ToSqliteDateTime(std::optional<DateTime>(DateTime(2012, 3, 4))), u"2012-03-04 00:00:00.000"_s);
    // An empty optional gives an empty text. Both checks below are needed, because isEmpty() is
    // also true for a null QString.
    const QString none = ToSqliteDateTime(std::optional<DateTime>());
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(none.isNull()) << "stored as an empty text, never as NULL";
}

TEST(DateTimeExtensions, DayNamesFollowTheCulture)
{
    struct Case
    {
        QString locale;
        QString dayLong, dayShort, sundayShort;
    };
    const DateTime march4(2012, 3, 4); // a Sunday
    // The Austrian row expects the same names as the German one: the missing full stop must hold
    // for the language, not just for one country.
    const Case cases[] = {
        {u"en_US"_s, u"Wednesday"_s, u"Wed"_s, u"Sun"_s},
        // German short names as the program shows them: "Mi", "So" (Qt's data: "Mi.", "So.").
        {u"de_DE"_s, u"Mittwoch"_s, u"Mi"_s, u"So"_s},
        {u"de_AT"_s, u"Mittwoch"_s, u"Mi"_s, u"So"_s},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that it lives for one row only and the next row starts with
        // its own locale.
        ScopedLocale locale(c.locale);
        const std::string name = c.locale.toStdString();
        EXPECT_EQ(DayOfWeekToString(DayOfWeek::Wednesday, false), c.dayLong) << name;
        EXPECT_EQ(DayOfWeekToString(DayOfWeek::Wednesday, true), c.dayShort) << name;
        // This overload takes a date and finds the weekday itself; 4 March 2012 must give Sunday's
        // name.
        EXPECT_EQ(DayOfWeekToString(march4, true), c.sundayShort) << name;
    }
}

// Each kind of place has one date form per language: English forms in English, German forms in
// German, never a German pattern with English words ("4. March") nor a two-digit year.
struct DateFormCase
{
    // Becomes part of the test's name, so it must be unique in the list and hold only characters
    // that GoogleTest allows there, with no spaces or hyphens.
    const char* name;
    DateTime day;
    QString locale;
    // One expected text per function call in the test below, in the same order. In the first three
    // "Short" refers to the month name; in the weekday forms weekday and month are shortened
    // together, as in "Sun, Mar 4" against "Sunday, March 4".
    QString dayMonth, dayMonthShort, dayMonthYear, weekdayDay, weekdayDayLong, weekdayDayYear, numeric;
};

// Needs no set-up of its own; it only ties the parameter type to the test.
class DateForms : public ::testing::TestWithParam<DateFormCase>
{};

TEST_P(DateForms, OneFormPerKindOfPlaceAndLanguage)
{
    const DateFormCase& c = GetParam();
    // Must come before the calls, since the expected texts belong to this row's language.
    ScopedLocale locale(c.locale);
    EXPECT_EQ(ToDayString(c.day, false), c.dayMonth);
    EXPECT_EQ(ToDayString(c.day, true), c.dayMonthShort);
    EXPECT_EQ(ToDayStringLong(c.day, false), c.dayMonthYear);
    EXPECT_EQ(ToWeekdayDayString(c.day, true), c.weekdayDay);
    EXPECT_EQ(ToWeekdayDayString(c.day, false), c.weekdayDayLong);
    EXPECT_EQ(ToWeekdayDayStringLong(c.day, true), c.weekdayDayYear);
    EXPECT_EQ(ToNumericDate(c.day), c.numeric);
    // The overload for a plain QDate must write the same text as the one for a DateTime.
    EXPECT_EQ(ToNumericDate(c.day.ToQDate()), c.numeric);
}

// Each row runs as its own test, named by the lambda at the end, for example
// DaysAndLanguages/DateForms.OneFormPerKindOfPlaceAndLanguage/SundayInMarchGerman. With 4 March
// both day and month have one digit, so the numeric form shows order and padding at once:
// "3/4/2012" in English, "04.03.2012" in German.
INSTANTIATE_TEST_SUITE_P(
    DaysAndLanguages, DateForms,
    ::testing::Values(
        DateFormCase{"SundayInMarchEnglish", DateTime(2012, 3, 4), u"en_US"_s, u"March 4"_s, u"Mar 4"_s,
                     u"March 4, 2012"_s, u"Sun, Mar 4"_s, u"Sunday, March 4"_s, u"Sun, Mar 4, 2012"_s,
                     u"3/4/2012"_s},
        DateFormCase{"SundayInMarchGerman", DateTime(2012, 3, 4), u"de_DE"_s, u"4. März"_s, u"4. Mär"_s,
                     u"4. März 2012"_s, u"So, 4. Mär"_s, u"Sonntag, 4. März"_s, u"So, 4. Mär 2012"_s,
                     u"04.03.2012"_s},
        DateFormCase{"SundayInMarchAustrian", DateTime(2012, 3, 4), u"de_AT"_s, u"4. März"_s, u"4. Mär"_s,
                     u"4. März 2012"_s, u"So, 4. Mär"_s, u"Sonntag, 4. März"_s, u"So, 4. Mär 2012"_s,
                     u"04.03.2012"_s},
        // The first of a month in the last days of a year, whose two-digit year would read as a day.
        DateFormCase{"TuesdayInDecemberEnglish", DateTime(2026, 12, 1), u"en_US"_s, u"December 1"_s,
                     u"Dec 1"_s, u"December 1, 2026"_s, u"Tue, Dec 1"_s, u"Tuesday, December 1"_s,
                     u"Tue, Dec 1, 2026"_s, u"12/1/2026"_s},
        DateFormCase{"TuesdayInDecemberGerman", DateTime(2026, 12, 1), u"de_DE"_s, u"1. Dezember"_s,
                     u"1. Dez"_s, u"1. Dezember 2026"_s, u"Di, 1. Dez"_s, u"Dienstag, 1. Dezember"_s,
                     u"Di, 1. Dez 2026"_s, u"01.12.2026"_s},
        // The night the clocks go back in Berlin: the day is the same day.
        DateFormCase{"ClockChangeEnglish", DateTime(2026, 10, 25, 2, 30, 0, 0, DateTimeKind::Local),
                     u"en_US"_s, u"October 25"_s, u"Oct 25"_s, u"October 25, 2026"_s, u"Sun, Oct 25"_s,
                     u"Sunday, October 25"_s, u"Sun, Oct 25, 2026"_s, u"10/25/2026"_s},
        DateFormCase{"ClockChangeGerman", DateTime(2026, 10, 25, 2, 30, 0, 0, DateTimeKind::Local),
                     u"de_DE"_s, u"25. Oktober"_s, u"25. Okt"_s, u"25. Oktober 2026"_s, u"So, 25. Okt"_s,
                     u"Sonntag, 25. Oktober"_s, u"So, 25. Okt 2026"_s, u"25.10.2026"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTimeExtensions, GermanAbbreviationsHaveNoFullStop)
{
    ScopedLocale german(u"de_DE"_s);
    QStringList days;
    // The enum is counted from 0 for Sunday, which is why the expected text starts with "So".
    for (int d = 0; d < 7; ++d) {
        days << DayOfWeekToString(static_cast<DayOfWeek>(d), true);
    }
    EXPECT_EQ(days.join(u' '), u"So Mo Di Mi Do Fr Sa"_s);
    QStringList months;
    // Months are counted from 1, unlike the weekdays above.
    for (int m = 1; m <= 12; ++m) {
        months << MonthName(m, true);
    }
    EXPECT_EQ(months.join(u' '), u"Jan Feb Mär Apr Mai Jun Jul Aug Sep Okt Nov Dez"_s);
}

// A date is typed as the language writes it: German day first, English month first, the ISO form
// and the program's own texts with month names in either; what is no date gives nothing.
TEST(DateTimeExtensions, TypedDatesAreReadInTheLanguage)
{
    struct Case
    {
        QString locale;
        QString typed;
        QDate date; // invalid: no date
    };
    const QDate christmas(2026, 12, 24);
    // Two-digit years are completed to either century: 26 gives 2026, 87 gives 1987. Surrounding
    // spaces are ignored, but anything left over after the date, such as a time or a fourth part,
    // refuses the text. A day that does not exist, like 31.02., is refused and not moved into
    // March. Month names must be in the current language, so "24. Dez 2026" is no date in English,
    // though "24. Dec 2026" with the day first is one.
    const Case cases[] = {
        {u"de_DE"_s, u"24.12.2026"_s, christmas},
        {u"de_DE"_s, u" 24.12.26 "_s, christmas},
        {u"de_DE"_s, u"5.3.2013"_s, QDate(2013, 3, 5)},
        {u"de_DE"_s, u"05.03.87"_s, QDate(1987, 3, 5)},
        {u"de_DE"_s, u"2026-12-24"_s, christmas},
        {u"de_DE"_s, u"Do, 24. Dez 2026"_s, christmas},
        {u"de_DE"_s, u"24. Dezember 2026"_s, christmas},
        {u"de_DE"_s, u"3. März 2026"_s, QDate(2026, 3, 3)},
        {u"de_DE"_s, u"12/24/2026"_s, {}},
        {u"de_DE"_s, u"31.02.2026"_s, {}},
        {u"de_DE"_s, u"24.12."_s, {}},
        {u"de_DE"_s, u"24.12.2026 10:00"_s, {}},
        {u"de_DE"_s, u"morgen"_s, {}},
        {u"de_DE"_s, u""_s, {}},
        {u"en_US"_s, u"12/24/2026"_s, christmas},
        {u"en_US"_s, u"12/24/26"_s, christmas},
        {u"en_US"_s, u"3/5/2013"_s, QDate(2013, 3, 5)},
        {u"en_US"_s, u"2026-12-24"_s, christmas},
        {u"en_US"_s, u"Thu, 24. Dec 2026"_s, christmas},
        {u"en_US"_s, u"Dec 24, 2026"_s, christmas},
        {u"en_US"_s, u"24 december 2026"_s, christmas},
        {u"en_US"_s, u"24.12.2026"_s, {}},
        {u"en_US"_s, u"24. Dez 2026"_s, {}},
        {u"en_US"_s, u"12/24/202"_s, {}},
        {u"en_US"_s, u"12/24/2026/1"_s, {}},
    };
    for (const auto& c : cases) {
        ScopedLocale locale(c.locale);
        const std::optional<QDate> read = ParseDate(c.typed);
        const std::string name = (c.locale + u' ' + c.typed).toStdString();
        EXPECT_EQ(read.has_value(), c.date.isValid()) << name;
        // A mismatch in presence is already reported above; this guard keeps an empty optional
        // from being dereferenced.
        if (read && c.date.isValid()) {
            EXPECT_EQ(*read, c.date) << name;
        }
    }
    // What the field shows reads back as the same day.
    for (const QString& name : {u"de_DE"_s, u"en_US"_s}) {
        ScopedLocale locale(name);
        // Compares the optional itself with the date: an empty result counts as unequal and fails
        // without being dereferenced.
        EXPECT_EQ(ParseDate(ToNumericDate(christmas)), christmas) << name.toStdString();
    }
    ScopedLocale german(u"de_DE"_s);
    EXPECT_EQ(ToNumericDate(christmas), u"24.12.2026"_s);
    // Set while the German one is still alive. Locals are destroyed in reverse order, so this one
    // ends first.
    ScopedLocale english(u"en_US"_s);
    EXPECT_EQ(ToNumericDate(christmas), u"12/24/2026"_s);
}

// A time is typed on the 24-hour clock the program shows, with or without a separator.
TEST(DateTimeExtensions, TypedTimesAreReadOnTheTwentyFourHourClock)
{
    struct Case
    {
        QString typed;
        QTime time; // invalid: no time
    };
    // Without a separator the last two digits are the minutes, so "815" and "0815" are both 8:15,
    // while one digit alone is the hour. After a separator the minutes need two digits: "8:5" is
    // refused, not guessed as 8:05 or 8:50. Hour 24, minute 60, five digits and a "pm" suffix give
    // nothing.
    const Case cases[] = {
        {u"8:15"_s, QTime(8, 15)},
        {u" 08:15 "_s, QTime(8, 15)},
        {u"14.30"_s, QTime(14, 30)},
        {u"14h30"_s, QTime(14, 30)},
        {u"8"_s, QTime(8, 0)},
        {u"815"_s, QTime(8, 15)},
        {u"0815"_s, QTime(8, 15)},
        {u"2359"_s, QTime(23, 59)},
        {u"0"_s, QTime(0, 0)},
        {u"24:00"_s, {}},
        {u"8:60"_s, {}},
        {u"8:5"_s, {}},
        {u"12345"_s, {}},
        {u"8:15 pm"_s, {}},
        {u""_s, {}},
        {u"acht"_s, {}},
    };
    for (const auto& c : cases) {
        const std::optional<QTime> read = ParseTime(c.typed);
        EXPECT_EQ(read.has_value(), c.time.isValid()) << c.typed.toStdString();
        // Dereferences only when both sides hold a time; the line before reports the other cases.
        if (read && c.time.isValid()) {
            EXPECT_EQ(*read, c.time) << c.typed.toStdString();
        }
    }
}

TEST(TimeSpanExtensions, ShortTimeTextCountsWholeDaysIntoTheHours)
{
    struct Case
    {
        TimeSpan span;
        QString expected;
    };
    // Three arguments are hours, minutes and seconds; with four or five the first one is days.
    // Three days and one second become 72h:00m:01s. Milliseconds are cut off, not rounded, so 999
    // of them leave 59s. A negative span puts the sign on each part that is not zero:
    // "-01h:-05m:00s".
    const Case cases[] = {
        {TimeSpan(1, 5, 9), u"01h:05m:09s"_s},
        {TimeSpan(26, 3, 0), u"26h:03m:00s"_s},
        {TimeSpan(), u"00h:00m:00s"_s},
        {TimeSpan(0, 23, 59, 59, 999), u"23h:59m:59s"_s},
        {-TimeSpan(1, 5, 0), u"-01h:-05m:00s"_s},
        {TimeSpan(3, 0, 0, 1), u"72h:00m:01s"_s},
        {-TimeSpan(1, 2, 0, 0), u"-26h:00m:00s"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeSpanExtensions::ToShortTimeString(c.span), c.expected);
    }
}
