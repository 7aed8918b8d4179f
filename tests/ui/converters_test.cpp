/*
 * Pins down the texts, colours, numbers and dates that the converters hand to the views, mostly
 * through tables of input and expected output. Language and default locale are process-wide, so
 * tests that depend on them open a LanguageScope, which puts English back at its end. Enumerations
 * go in as plain numbers, and many tables include a number just outside the range to fix what an
 * unknown value shows. The offset tests rely on the Europe/Berlin zone set in the test program's
 * main.
 */
#include "ui/Controls/longestwordmetrics.h"
#include "ui/Converters/converters.h"

#include "localization/localizedstrings.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace vellora {
namespace {

// Fixed language and locale for one test; English and the United States again afterwards.
class LanguageScope
{
public:
    // Sets the language of the strings and the locale of dates and numbers together, since texts
    // such as "Di, 5. Mär 2024" need the two to agree. Everything but "de" gets the United States
    // locale.
    explicit LanguageScope(const char* language)
    {
        LocalizedStrings::SetLanguage(QString::fromLatin1(language));
        QLocale::setDefault(QLatin1StringView(language) == QLatin1StringView("de")
                                ? QLocale(QLocale::German, QLocale::Germany)
                                : QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Goes back to English, not to what was set before, so scopes must not be nested: the end of
    // an inner one would switch the outer one's language too.
    ~LanguageScope()
    {
        LocalizedStrings::SetLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

// One row of a text table: the enumeration value as a number and the text it must show. The
// expected text is UTF-8, hence fromUtf8 in the comparison.
struct TextCase
{
    const char* language;
    int value;
    const char* expected;
};

TEST(Converters, DurationTexts)
{
    // 0 reads "None" in English but "0 Minuten" in German, so neither column can be derived from
    // the other. -1 and 8 lie outside the known values and give an empty text; 7, the custom
    // duration, has its own test.
    const TextCase cases[] = {
        {"en", 0, "None"},      {"de", 0, "0 Minuten"}, {"en", 1, "30 Minutes"},
        {"en", 3, "1 Hour"},    {"de", 3, "1 Stunde"},  {"en", 6, "Day"},
        {"de", 6, "Ganztägig"}, {"en", 8, ""},          {"en", -1, ""},
    };
    for (const TextCase& c : cases) {
        LanguageScope scope(c.language);
        // The minutes passed are 0, yet value 1 must say "30 Minutes": the fixed durations come
        // from the value, not from the second argument.
        EXPECT_EQ(Converters::appointmentRuleDurationText(c.value, 0), QString::fromUtf8(c.expected))
            << c.language << c.value;
    }
}

TEST(Converters, CustomDurationJoinsMinutesAndWord)
{
    {
        // The block ends the English scope before the German one starts.
        LanguageScope scope("en");
        // Number and word stand together without a space, and 0 minutes stays "0Minutes" instead
        // of turning into "None".
        EXPECT_EQ(Converters::appointmentRuleDurationText(7, 45), QStringLiteral("45Minutes"));
        EXPECT_EQ(Converters::appointmentRuleDurationText(7, 0), QStringLiteral("0Minutes"));
    }
    LanguageScope scope("de");
    EXPECT_EQ(Converters::appointmentRuleDurationText(7, 45), QStringLiteral("45Minuten"));
}

TEST(Converters, RepetitionTexts)
{
    // Texts exist for 1 to 9; the rows with 0 and 10 check both edges, where the text is empty.
    const TextCase cases[] = {
        {"en", 0, ""},
        {"en", 1, "Once"},
        {"de", 1, "einmalig"},
        {"en", 4, "Weekly"},
        {"de", 5, "alle 2 Wochen"},
        {"en", 9, "Yearly"},
        {"de", 9, "jährlich"},
        {"en", 10, ""},
    };
    for (const TextCase& c : cases) {
        LanguageScope scope(c.language);
        EXPECT_EQ(Converters::appointmentRuleRepetitionText(c.value), QString::fromUtf8(c.expected))
            << c.language << c.value;
    }
}

TEST(Converters, AttendanceStatus)
{
    LanguageScope scope("en");
    EXPECT_EQ(Converters::attendanceStatusTitle(0), QStringLiteral("Attending"));
    EXPECT_EQ(Converters::attendanceStatusTitle(4), QStringLiteral("Late (excused)"));
    // An unknown status gives an empty title, not the title of some default status.
    EXPECT_EQ(Converters::attendanceStatusTitle(9), QString());
    // The icons are code points of the private use area, so what they look like depends on the
    // icon font; the test compares the code alone.
    EXPECT_EQ(Converters::attendanceStatusIcon(0), QString(QChar(0xE77B)));
    EXPECT_EQ(Converters::attendanceStatusIcon(3), QString(QChar(0xE823)));
    // The modifiers are ordinary characters laid over the icon, and status 0 has none.
    EXPECT_EQ(Converters::attendanceStatusModifierIcon(1), QStringLiteral("?"));
    EXPECT_EQ(Converters::attendanceStatusModifierIcon(2), QStringLiteral("E"));
    EXPECT_EQ(Converters::attendanceStatusModifierIcon(0), QString());
}

TEST(Converters, SettingsEnumerationTexts)
{
    LanguageScope scope("en");
    EXPECT_EQ(Converters::genderSortingStrategyText(1), QStringLiteral("Girls first"));
    EXPECT_EQ(Converters::genderSortingStrategyText(3), QString());
    EXPECT_EQ(Converters::gradeCalculationBehaviorText(1), QStringLiteral("Round 1/100"));
    // The display name is country, " - " and state. The state has a " - " of its own, so the full
    // name cannot simply be split at the dashes to get the parts back.
    EXPECT_EQ(Converters::gradingSystemDisplayName(1), QStringLiteral("Germany - Grades 1 - 6"));
    EXPECT_EQ(Converters::gradingSystemCountry(1), QStringLiteral("Germany"));
    EXPECT_EQ(Converters::gradingSystemState(1), QStringLiteral("Grades 1 - 6"));
    EXPECT_EQ(Converters::gradingSystemDisplayName(0), QString());
    EXPECT_EQ(Converters::cloudProviderDisplayName(3), QStringLiteral("Sign in with Google account"));
    EXPECT_EQ(Converters::cloudProviderDisplayName(2), QStringLiteral("Connect to WebDAV server"));
}

TEST(Converters, GradingSystemTitleInGerman)
{
    LanguageScope scope("de");
    // Both halves must be translated, the country as well as the name of the grades.
    EXPECT_EQ(Converters::gradingSystemDisplayName(1), QStringLiteral("Deutschland - Noten 1 - 6"));
    EXPECT_EQ(Converters::gradingSystemCountry(1), QStringLiteral("Deutschland"));
}

TEST(Converters, GradeColumns)
{
    // Pairs of grading system and number of button columns. 99 is no known system and falls back
    // to 4, the same as system 0.
    const std::pair<int, int> cases[] = {{0, 4}, {1, 3},  {2, 3},  {3, 4},  {4, 3},  {5, 6},
                                         {6, 3}, {15, 5}, {16, 5}, {21, 5}, {29, 4}, {99, 4}};
    for (const auto& [system, columns] : cases)
        EXPECT_EQ(Converters::gradeToColumns(system), columns) << system;
}

// The grade buttons of the lesson, of the student's grades and of the grade chooser all say a
// grade this way: the dash of no grade in words of the language, any grade as it shows.
TEST(Converters, SpokenGradeSaysNoGradeInWords)
{
    struct Case
    {
        const char* language;
        const char* shown;
        const char* spoken;
    };
    // Just the single dash is put into words. The empty text and "--" come back unchanged, so the
    // match has to be on the whole text.
    const Case cases[] = {
        {"en", "-", "Not graded yet"},
        {"de", "-", "Noch nicht benotet"},
        {"en", "2+", "2+"},
        {"de", "1,5", "1,5"},
        {"en", "", ""},
        {"en", "--", "--"},
    };
    for (const Case& c : cases) {
        LanguageScope scope(c.language);
        EXPECT_EQ(Converters::spokenGrade(QString::fromUtf8(c.shown)), QString::fromUtf8(c.spoken))
            << c.language << " \"" << c.shown << '"';
    }
}

TEST(Converters, ProviderLogos)
{
    // Calendar and cloud providers are numbered separately: 2 has no calendar logo but does have a
    // cloud one, and 1 and 3 share the calendar logo. Comparing fileName() leaves the folder of
    // the images free to change.
    EXPECT_TRUE(Converters::calendarProviderImage(2).isEmpty());
    EXPECT_EQ(Converters::cloudProviderImage(2).fileName(), QStringLiteral("CloudDark.png"));
    EXPECT_EQ(Converters::calendarProviderImage(1).fileName(), QStringLiteral("GoogleCalendar.png"));
    EXPECT_EQ(Converters::calendarProviderImage(3).fileName(), QStringLiteral("GoogleCalendar.png"));
    EXPECT_EQ(Converters::cloudProviderImage(3).fileName(), QStringLiteral("GoogleDrive.png"));
    EXPECT_EQ(Converters::cloudProviderImage(0).fileName(), QStringLiteral("Microsoft-Logo.png"));
    EXPECT_TRUE(Converters::cloudProviderImage(4).isEmpty());
}

// Value and parameter are QVariants because bindings may pass a missing value or one of another
// type; {} stands for no parameter.
struct OpacityCase
{
    QVariant value;
    QVariant parameter;
    double expected;
};

TEST(Converters, BooleanToOpacity)
{
    // A number as parameter is the opacity for false, so false with "0.3" gives 0.3 and true stays
    // 1. The word "true", in any case and with blanks around it, swaps the two results. Other
    // words are ignored, which leaves 1 and 0. In the last row the value is the text "true", not a
    // bool, so it counts as false and gives 0.5.
    const OpacityCase cases[] = {
        {true, QStringLiteral("0.3"), 1.0},
        {false, QStringLiteral("0.3"), 0.3},
        {false, {}, 0.0},
        {true, QStringLiteral("true"), 0.0},
        {false, QStringLiteral(" True "), 1.0},
        {false, QStringLiteral("often"), 0.0},
        {true, QStringLiteral("often"), 1.0},
        {QStringLiteral("true"), QStringLiteral("0.5"), 0.5},
    };
    for (const OpacityCase& c : cases)
        EXPECT_DOUBLE_EQ(Converters::booleanToOpacity(c.value, c.parameter), c.expected)
            << c.value.toString().toStdString() << " " << c.parameter.toString().toStdString();
}

TEST(Converters, FlagsAndLayout)
{
    EXPECT_DOUBLE_EQ(Converters::hasGradesOpacity(true), 1.0);
    EXPECT_DOUBLE_EQ(Converters::hasGradesOpacity(false), 0.2);
    // A missing value and the text "true" both count as false; a real bool is needed for full
    // opacity.
    EXPECT_DOUBLE_EQ(Converters::hasGradesOpacity(QVariant()), 0.2);
    EXPECT_DOUBLE_EQ(Converters::hasGradesOpacity(QStringLiteral("true")), 0.2);
    EXPECT_EQ(Converters::fontWeight(true), 700);
    EXPECT_EQ(Converters::fontWeight(false), 300);
    // Level 3 is indented by 60, but by nothing when the flag is off or the level is missing.
    EXPECT_DOUBLE_EQ(Converters::levelIndentation(3, true), 60);
    EXPECT_DOUBLE_EQ(Converters::levelIndentation(3, false), 0);
    EXPECT_DOUBLE_EQ(Converters::levelIndentation(QVariant(), true), 0);
    // Just the value 2 counts. 3 is larger and also has bit 2 set, so a test for "at least 2" or
    // for the bit would fail here.
    EXPECT_TRUE(Converters::isMultiSelection(2));
    EXPECT_FALSE(Converters::isMultiSelection(3));
    EXPECT_FALSE(Converters::isMultiSelection(0));
    EXPECT_EQ(Converters::selectionColor(true), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(Converters::selectionColor(false), QColor(Qt::white));
    EXPECT_TRUE(Converters::stringIsEqualToParameter(QStringLiteral("Late"), QStringLiteral("Late")));
    // "ExcusedLate" contains "Late" and still must not match: the whole text is compared.
    EXPECT_FALSE(Converters::stringIsEqualToParameter(QStringLiteral("ExcusedLate"), QStringLiteral("Late")));
    EXPECT_FALSE(Converters::stringIsEqualToParameter(QVariant(), QStringLiteral("Late")));
    // An empty path has to give an empty URL, not a bare "qrc:", which an image would try to load.
    EXPECT_TRUE(Converters::imageSource(QString()).isEmpty());
    EXPECT_EQ(Converters::imageSource(QStringLiteral(":/a/b.png")), QUrl(QStringLiteral("qrc:/a/b.png")));
}

// A wrapped text of the week shrinks until its longest word fits: the word with the most
// characters, the first of equally long ones, between the spaces of script's \s (not between
// every Unicode space-like character: a next line or a zero-width space joins).
TEST(LongestWordMetrics, LongestWordIsTheFirstWithTheMostCharacters)
{
    // UTF-16 literals, so the escaped space characters reach QString exactly as written.
    struct Case
    {
        const char16_t* text;
        const char16_t* longest;
    };
    // Ties go to the first word: "ab" before "cd", "word" before "thin". The no-break space, the
    // thin space and U+FEFF split words, but U+0085 and U+200B do not, so "x", U+0085 and "yyyyy"
    // make one word of 7 characters.
    const Case cases[] = {
        {u"", u""},
        {u"Plan: Practice sums", u"Practice"},
        {u"ab cd", u"ab"},
        {u"  leading  and trailing  ", u"trailing"},
        {u"line\nbreak\ttab", u"break"},
        {u"short\u00a0longerword", u"longerword"},
        {u"word\u2009thin", u"word"},
        {u"a\ufeffbbbb", u"bbbb"},
        {u"x\u0085yyyyy", u"x\u0085yyyyy"},
        {u"ab\u200bzero cd", u"ab\u200bzero"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(LongestWordMetrics::LongestWord(text), QString::fromUtf16(c.longest)) << text.toStdString();
    }
}

// A colour text that does not parse falls back to grey; the view still loads.
TEST(Converters, ColourTextsParseOrFallBack)
{
    EXPECT_EQ(Converters::stringToColor(QStringLiteral("#FF8C00")), QColor(0xFF, 0x8C, 0x00));
    // With eight digits the first pair is the alpha, as in Qt's #AARRGGBB, so 80 is the
    // transparency and not the red.
    EXPECT_EQ(Converters::stringToColor(QStringLiteral("#80FF0000")).alpha(), 0x80);
    EXPECT_EQ(Converters::stringToColor(QStringLiteral("red")), QColor(Qt::red));
    // Compared with FallbackColor() and not a literal, so the shade can change in one place.
    EXPECT_EQ(Converters::stringToColor(QStringLiteral("#GG0000")), Converters::FallbackColor());
    EXPECT_EQ(Converters::stringToColor(QString()), Converters::FallbackColor());
}

TEST(Converters, DayAndWeekDayTexts)
{
    // A Tuesday with a one-digit day, which shows that the day is not padded, in a month whose
    // German short form needs an umlaut.
    const QDate date(2024, 3, 5);
    {
        LanguageScope scope("en");
        EXPECT_EQ(Converters::dayText(date, true), QStringLiteral("Mar 5"));
        EXPECT_EQ(Converters::dayText(date, false), QStringLiteral("March 5, 2024"));
        EXPECT_EQ(Converters::weekDayText(date, false), QStringLiteral("Tuesday"));
        EXPECT_EQ(Converters::weekDayText(date, true), QStringLiteral("Tue"));
        // An invalid date gives an empty text, so a view can bind to a date not chosen yet.
        EXPECT_EQ(Converters::dayText(QDate(), true), QString());
    }
    LanguageScope scope("de");
    EXPECT_EQ(Converters::dayText(date, false), QStringLiteral("5. März 2024"));
    EXPECT_EQ(Converters::weekDayText(date, false), QStringLiteral("Dienstag"));
    // The short forms of the agenda and the lesson page, not Qt's "5. März" and "Di.".
    EXPECT_EQ(Converters::dayText(date, true), QStringLiteral("5. Mär"));
    EXPECT_EQ(Converters::weekDayText(date, true), QStringLiteral("Di"));
    EXPECT_EQ(Converters::dayText(QDate(2024, 9, 5), true), QStringLiteral("5. Sep"));
}

// The date picker's text names the day as the agenda and the lesson page do, with the whole year;
// its time picker writes the time as the lessons and the week's axis do.
TEST(Converters, PickersWriteDaysAndTimesAsThePagesDo)
{
    const QDate date(2024, 3, 5);
    {
        LanguageScope scope("en");
        EXPECT_EQ(Converters::dateText(date), QStringLiteral("Tue, Mar 5, 2024"));
        EXPECT_EQ(Converters::dateText(QDate()), QString());
        // Takes minutes since midnight: 13 * 60 + 5 = 785 reads "13:05". English keeps the 24-hour
        // clock too, and 480 is padded to "08:00".
        EXPECT_EQ(Converters::timeText(13 * 60 + 5), QStringLiteral("13:05"));
        EXPECT_EQ(Converters::timeText(8 * 60), QStringLiteral("08:00"));
    }
    LanguageScope scope("de");
    EXPECT_EQ(Converters::dateText(date), QStringLiteral("Di, 5. Mär 2024"));
    EXPECT_EQ(Converters::timeText(13 * 60 + 5), QStringLiteral("13:05"));
}

TEST(Converters, TimeOfDay)
{
    EXPECT_EQ(Converters::timeOfDayMinutes(QDateTime(QDate(2024, 3, 5), QTime(13, 45))), 13 * 60 + 45);
    // -1 marks a missing time, because 0 is midnight and a valid answer.
    EXPECT_EQ(Converters::timeOfDayMinutes(QDateTime()), -1);
}

// The time picker's wheels show minutes as a clock does: "05", never "5".
TEST(Converters, ClockNumbersHaveTwoDigits)
{
    const QStringList minutes = Converters::clockNumberTexts(60);
    // Asserted, not just expected, because at(5) and last() below would read out of bounds on a
    // shorter list.
    ASSERT_EQ(minutes.size(), 60);
    EXPECT_EQ(minutes.first(), QStringLiteral("00"));
    EXPECT_EQ(minutes.at(5), QStringLiteral("05"));
    EXPECT_EQ(minutes.last(), QStringLiteral("59"));
    // The argument is a count, so 60 ends at "59" and 0 gives no entries.
    EXPECT_TRUE(Converters::clockNumberTexts(0).isEmpty());
}

// Tests run in Europe/Berlin: +01:00 in winter, +02:00 in summer.
TEST(Converters, DateWithOffsetKeepsTheClockTime)
{
    // A DateTime made without a kind is taken as local time: 08:30 stays 08:30 and gets the offset
    // of that day, 3600 seconds in January.
    const QDateTime winter = Converters::DateTimeToDateTimeOffset(DateTime(2024, 1, 10, 8, 30));
    EXPECT_EQ(winter.date(), QDate(2024, 1, 10));
    EXPECT_EQ(winter.time(), QTime(8, 30));
    EXPECT_EQ(winter.offsetFromUtc(), 3600);
    const QDateTime summer = Converters::DateTimeToDateTimeOffset(DateTime(2024, 7, 10, 8, 30));
    EXPECT_EQ(summer.offsetFromUtc(), 7200);
    // A value marked as UTC keeps its clock time as well, but with offset 0 instead of Berlin's
    // 7200 seconds in July.
    const QDateTime utc =
        Converters::DateTimeToDateTimeOffset(DateTime(2024, 7, 10, 8, 30, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(utc.offsetFromUtc(), 0);
    EXPECT_EQ(utc.time(), QTime(8, 30));
}

TEST(Converters, DateWithOffsetNeverLeavesTheRange)
{
    // The first day east of UTC lies before year 1 as an instant: the default, not an error.
    const QDateTime first = Converters::DateTimeToDateTimeOffset(DateTime());
    EXPECT_EQ(first.date(), QDate(1, 1, 1));
    EXPECT_EQ(first.time(), QTime(0, 0));
    EXPECT_EQ(first.offsetFromUtc(), 0);
    // Half past midnight on the first day is checked by its year alone; the time that comes back
    // is left open.
    EXPECT_GE(Converters::DateTimeToDateTimeOffset(DateTime(1, 1, 1, 0, 30)).date().year(), 1);
}

TEST(Converters, DateWithOffsetBackDropsTheOffset)
{
    // 10:15 at +02:00 must come back as 10:15, not as 08:15 UTC: the offset is dropped, not
    // applied.
    const QDateTime value(QDate(2024, 5, 1), QTime(10, 15), Qt::OffsetFromUTC, 2 * 3600);
    const DateTime back = Converters::DateTimeOffsetToDateTime(value);
    EXPECT_EQ(back, DateTime(2024, 5, 1, 10, 15));
    // Without the offset the value belongs to no zone, so it may be marked neither local nor UTC.
    EXPECT_EQ(back.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(Converters::DateTimeOffsetToDateTime(QDateTime()), DateTime());
    // QDate goes from 1 January 1 straight to 31 December −1; that must never come back.
    const QDateTime beforeYearOne(QDate(1, 1, 1).addDays(-1), QTime(23, 0), Qt::OffsetFromUTC, 0);
    // Checks the premise of the case: QDate has no year 0, so the day before 1 January 1 is in
    // year -1. If that did not hold, the next line would prove nothing.
    ASSERT_EQ(beforeYearOne.date().year(), -1);
    EXPECT_EQ(Converters::DateTimeOffsetToDateTime(beforeYearOne), DateTime());
}

// An empty expected means the text must be refused, which keeps a refused text apart from one that
// reads as 0.
struct FloatCase
{
    const char* language;
    const char* text;
    std::optional<float> expected;
};

// A number text that does not parse is reported as invalid, never read as 0.
TEST(Converters, FloatTextsBothWays)
{
    // Blanks around the number and exponents are accepted, so "1e2" is 100. Group separators are
    // refused: "1.000" in German and "1,000" in English could mean 1 or 1000. "2.5" is refused in
    // German for the wrong decimal sign, and "0" shows that a real zero is still valid.
    const FloatCase cases[] = {
        {"de", "2,5", 2.5f}, {"en", "2.5", 2.5f}, {"de", " -1,25 ", -1.25f}, {"en", "1e2", 100.0f},
        {"de", "1.000", {}}, {"en", "1,000", {}}, {"en", "abc", {}},         {"en", "", {}},
        {"de", "2.5", {}},   {"en", "0", 0.0f},
    };
    for (const FloatCase& c : cases) {
        LanguageScope scope(c.language);
        const QVariant parsed = Converters::parseFloatText(QString::fromUtf8(c.text));
        if (c.expected) {
            // Must stop the test here, as toFloat() of an invalid QVariant is 0 and would make the
            // "0" row look right.
            ASSERT_TRUE(parsed.isValid()) << c.language << " '" << c.text << "'";
            EXPECT_FLOAT_EQ(parsed.toFloat(), *c.expected) << c.text;
        } else {
            EXPECT_FALSE(parsed.isValid()) << c.language << " '" << c.text << "'";
        }
    }
    LanguageScope scope("de");
    EXPECT_EQ(Converters::floatText(2.5f), QStringLiteral("2,5"));
    // Exact equality on purpose: floatText has to write enough digits for 0.1f to be read back as
    // the same float, or a value would drift each time it is edited.
    EXPECT_EQ(Converters::parseFloatText(Converters::floatText(0.1f)).toFloat(), 0.1f);
}

} // namespace
} // namespace vellora
