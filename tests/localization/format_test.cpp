/*
 * Checks how Resources::Format fills a text: first the placeholder syntax with two fixed
 * arguments, then how numbers, dates and points in time are written, and last real texts from the
 * tables. The written form of an argument follows the default locale at the moment of the call, so
 * tests switch the locale halfway and format again. The fixture undoes those switches.
 */
#include "languagefixture.h"

#include "common/datetime.h"
#include "localization/resources.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using ResourcesFormatArguments = LanguageFixture;

struct FormatCase
{
    const char* name;
    QString text;
    QString expected;
};

class ResourcesFormat : public LanguageFixture, public ::testing::WithParamInterface<FormatCase>
{};

TEST_P(ResourcesFormat, FillsNumberedPlaceholders)
{
    const FormatCase& format = GetParam();
    // Both arguments are passed for every text, so "plain" also shows that surplus arguments are
    // ignored.
    EXPECT_EQ(Resources::Format(format.text, u"A"_s, u"B"_s), format.expected);
}

// Doubled braces become single ones and are not filled: "{{0}} is {0}" gives "{0} is A". Whatever
// is no valid placeholder, or has no argument, stays as written instead of raising an error, even
// a lone brace.
INSTANTIATE_TEST_SUITE_P(
    Texts, ResourcesFormat,
    ::testing::Values(FormatCase{"in_order", u"{0} - {1} is not allowed to be empty"_s,
                                 u"A - B is not allowed to be empty"_s},
                      FormatCase{"reversed", u"{1} then {0}"_s, u"B then A"_s},
                      FormatCase{"repeated", u"{0}{0}{1}"_s, u"AAB"_s},
                      FormatCase{"escaped_braces", u"{{0}} is {0}"_s, u"{0} is A"_s},
                      FormatCase{"missing_argument_stays", u"{0} and {2}"_s, u"A and {2}"_s},
                      FormatCase{"not_a_placeholder", u"{x} {0 } {"_s, u"{x} {0 } {"_s},
                      FormatCase{"quotes_and_line_breaks", u"\"{0}\"\n\n {1}"_s, u"\"A\"\n\n B"_s},
                      FormatCase{"no_placeholders", u"plain"_s, u"plain"_s}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST_F(ResourcesFormatArguments, FormatsArgumentsWithTheDefaultLocale)
{
    const QDate date(2026, 3, 29);
    // Whole numbers get no group separator: 1234, not 1,234.
    EXPECT_EQ(Resources::Format(u"{0}|{1}|{2}"_s, 1234, 1234.5, date), u"1234|1234.5|3/29/2026"_s);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Resources::Format(u"{0}|{1}|{2}"_s, 1234, 1234.5, date), u"1234|1234,5|29.03.2026"_s);
    // A large double must come out in full, not as 1e+06.
    EXPECT_EQ(Resources::Format(u"{0}"_s, 1000000.0), u"1000000"_s);
    EXPECT_EQ(Resources::Format(u"{0}"_s, -7LL), u"-7"_s);
}

TEST_F(ResourcesFormatArguments, FormatsPointsInTimeAsDateAndTime)
{
    // 29 March 2026 is the day clocks go forward in Berlin; the wall time given must be kept.
    const DateTime moment(2026, 3, 29, 14, 5, 9);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Resources::Format(u"am {0}"_s, moment), u"am 29.03.2026 14:05"_s);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Only the date follows the American form; the time stays on the 24-hour clock, 14:05.
    EXPECT_EQ(Resources::Format(u"at {0}"_s, moment), u"at 3/29/2026 14:05"_s);
}

TEST_F(ResourcesFormatArguments, FillsATextOfTheTablesInTheLanguageInUse)
{
    EXPECT_EQ(Resources::Format(Resources::ModelInvalidNotNull(), u"Course"_s, u"title"_s),
              u"Course - title is not allowed to be empty"_s);
    // Texts must be fetched after the switch, as each accessor call reads the language then in
    // use. The arguments are a text and small whole numbers, which look the same in both locales.
    LocalizedStrings::SetLanguage(u"de"_s);
    EXPECT_EQ(Resources::Format(Resources::NewGradeName(), u"Tests"_s), u"Note in Tests"_s);
    EXPECT_EQ(Resources::Format(Resources::GradeStudentSelection(), 3, 25), u"3 von 25 Schülern benoten"_s);
}

} // namespace
} // namespace vellora
