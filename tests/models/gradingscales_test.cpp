/*
 * Pins down the grading scales reached through GradingSystemExtensions: stored identifiers, shown
 * grades, numeric values, rounding, titles and sort direction. The whole suite relies on one index
 * convention, where index 0 is the worst grade and the last index the best, whichever way the
 * values run. A table with one row per scale gives the expected outline, a second test walks every
 * index of every scale, and the later tests spell out exact lists and edge cases for chosen
 * scales. The tests share the language setting, which the fixture sets before and resets after
 * each of them.
 */
#include "models/grading.h"
#include "models/gradingsystemextensions.h"

#include "localization/localizedstrings.h"

#include <QLocale>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

using namespace vellora;
using namespace Qt::StringLiterals;

namespace vellora {
// GoogleTest finds this overload by argument-dependent lookup, so it has to sit in the enum's
// namespace. With it, a failed comparison prints the member name instead of a bare number.
inline void PrintTo(GradingSystemEnum system, std::ostream* out)
{
    *out << GradingSystemExtensions::GetMemberName(system).toStdString();
}
} // namespace vellora

namespace {

using G = GradingSystemEnum;
using X = GradingSystemExtensions;

// The documented shape of every scale: stored identifier, number of grades, the worst and the best
// grade as shown and their values.
struct ScaleShape
{
    G system;
    const char* identifier;
    // Indices run from 0 to count - 1, so this also fixes where the best grade sits.
    int count;
    const char16_t* worst;
    const char16_t* best;
    // May be larger or smaller than bestValue: 6 down to 1 for Germany1To6, 0 up to 100 for
    // Percent. The value need not be the number shown either: Denmark12ToMinus3 shows "-3" to "12"
    // but counts from 7 to 1.
    double worstValue;
    double bestValue;
};

// Row order matters: the first test compares row i with entry i of AllGradingSystems(), so a new
// scale needs its row at the same position as in that list.
const ScaleShape Shapes[] = {
    {G::Germany1To6, "de_eins_bis_sechs", 6, u"6", u"1", 6, 1},
    {G::Germany1To6Tendency, "de_eins_bis_sechs_mit_tendenz", 17, u"6", u"1+", 6, 0.7},
    {G::Germany1To6QuarterGrades, "de_eins_bis_sechs_viertelnoten", 22, u"6", u"1+", 6, 0.75},
    {G::Germany15Points, "de_fuenfzehn", 16, u"0", u"15", 0, 15},
    {G::GermanyTertiary, "de_tertiaer", 11, u"5.0", u"1.0", 5, 1},
    {G::GermanyDecimal, "de_dezimalnoten", 51, u"6.0", u"1.0", 6, 1},
    {G::Germany1To8Decimal, "de_eins_bis_acht_dezimal", 71, u"8.0", u"1.0", 8, 1},
    {G::GermanyHalf1To6, "de_eins_bis_sechs_halbe", 11, u"6", u"1", 6, 1},
    {G::GermanyHamburg, "de_hamburger", 9, u"G6", u"E1", 9, 1},
    {G::GermanyHamburgTendency, "de_hamburger_tendenz", 25, u"G6", u"E1", 9, 1},
    {G::Germany1To10HalfGrades, "de_eins_bis_zehn_halbe", 19, u"10", u"1", 10, 1},
    {G::Austria1To5, "at_eins_bis_fuenf", 5, u"5", u"1", 5, 1},
    {G::Austria1To5Tendency, "at_eins_bis_fuenf_mit_tendenz", 14, u"5", u"1+", 5, 0.7},
    {G::Austria1To5QuarterGrades, "at_eins_bis_fuenf_viertelnoten", 18, u"5", u"1+", 5, 0.75},
    {G::Austria1vTo5gTendency, "at_einsv_bis_fuenfg_mit_tendenz", 20, u"5g", u"1v+", 7, 0.7},
    {G::Austria1vTo5gQuarterGrades, "at_einsv_bis_fuenfg_viertelnoten", 26, u"5g", u"1v+", 7, 0.75},
    {G::Switzerland6To1, "ch_sechs_bis_eins", 6, u"1", u"6", 1, 6},
    {G::Switzerland6To1HalfGrades, "ch_sechs_bis_eins_halbe", 11, u"1", u"6", 1, 6},
    {G::Switzerland6To1QuarterGrades, "ch_sechs_bis_eins_viertelnoten", 21, u"1", u"6", 1, 6},
    {G::Switzerland6To1Decimal, "ch_sechs_bis_eins_dezimal", 51, u"1.0", u"6.0", 1, 6},
    {G::Percent, "de_prozente", 101, u"0%", u"100%", 0, 100},
    {G::Germany0To20, "de_null_bis_zwanzig", 21, u"0", u"20", 0, 20},
    {G::Germany0To15HalfGrades, "de_null_bis_fuenfzehn_halbe", 31, u"0", u"15", 0, 15},
    {G::Germany1To5Tendency, "de_eins_bis_fuenf_mit_tendenz", 15, u"5-", u"1+", 5.3, 0.7},
    {G::Germany1To7Tendency, "de_eins_bis_sieben_mit_tendenz", 21, u"7-", u"1+", 7.3, 0.7},
    {G::Germany1To8Tendency, "de_eins_bis_acht_mit_tendenz", 24, u"8-", u"1+", 8.3, 0.7},
    {G::Germany1To8, "de_eins_bis_acht", 8, u"8", u"1", 8, 1},
    {G::GermanyVToN, "de_v_bis_n_tendenz", 7, u"n", u"v", 7, 1},
    {G::UsaAToF, "us_a_bis_f", 5, u"F", u"A", 0, 4},
    {G::UsaAToFTendency, "us_a_bis_f_tendenz", 13, u"F", u"A+", 0, 4.3},
    {G::GreatBritainAToU, "gb_a_bis_u", 9, u"U", u"A*", 9, 1},
    {G::Netherlands10To1, "nl_10_bis_1", 10, u"1", u"10", 1, 10},
    {G::Bulgaria6To1, "bg_6_bis_1", 6, u"1", u"6", 1, 6},
    {G::Denmark12ToMinus3, "dk_12_bis_minus_1", 7, u"-3", u"12", 7, 1},
    {G::Estoria5To1, "ee_5_bis_1", 5, u"1", u"5", 1, 5},
    {G::France20To0, "fr_20_bis_0", 21, u"0", u"20", 0, 20},
    {G::Austria4To0, "at_4_bis_0", 9, u"0", u"4", 0, 4},
};

class GradingScales : public ::testing::Test
{
protected:
    void SetUp() override { LocalizedStrings::SetLanguage(u"en"_s); }
    void TearDown() override
    {
        // The language and Qt's default locale outlive a single test, so both are put back here
        // and a test that changes them cannot influence the next one.
        LocalizedStrings::SetLanguage(u"en"_s);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

} // namespace

TEST_F(GradingScales, EveryScaleHasItsDocumentedIdentifierAndGrades)
{
    // Fatal on purpose: the loop below uses one index for both lists and would read past the
    // shorter one if their sizes differed.
    ASSERT_EQ(X::AllGradingSystems().size(), std::size(Shapes));
    for (std::size_t i = 0; i < std::size(Shapes); ++i) {
        const ScaleShape& shape = Shapes[i];
        SCOPED_TRACE(shape.identifier);
        EXPECT_EQ(X::AllGradingSystems()[i], shape.system);
        EXPECT_EQ(X::GetDBId(shape.system), QString::fromLatin1(shape.identifier));
        const QStringList& display = X::GetDisplayValues(shape.system);
        // Stops the test before first() and last() are called on a list that might be empty.
        ASSERT_EQ(display.size(), shape.count);
        EXPECT_EQ(display.first(), QString::fromUtf16(shape.worst));
        EXPECT_EQ(display.last(), QString::fromUtf16(shape.best));
        // EXPECT_EQ compares doubles exactly, so a value such as 0.7 has to be the very double the
        // literal gives, not merely close to it.
        EXPECT_EQ(X::GetCalculatableValue(shape.system, 0), shape.worstValue);
        EXPECT_EQ(X::GetCalculatableValue(shape.system, shape.count - 1), shape.bestValue);
        EXPECT_FALSE(X::GetTitle(shape.system).isEmpty());
    }
}

TEST_F(GradingScales, EveryScaleRoundTripsItsIdentifierAndWalksEveryIndex)
{
    // Collects each identifier once. A duplicate would leave the set smaller than the number of
    // scales, which the size check after the loop catches.
    QSet<QString> identifiers;
    for (const G system : X::AllGradingSystems()) {
        SCOPED_TRACE(X::GetMemberName(system).toStdString());
        const QString identifier = X::GetDBId(system);
        EXPECT_EQ(X::GetGradingSystem(identifier), system);
        identifiers.insert(identifier);

        const QStringList& display = X::GetDisplayValues(system);
        const int count = static_cast<int>(display.size());
        // The direction check that follows reads index 1, so a scale needs at least two grades.
        ASSERT_GE(count, 2);
        // The first step decides the direction for the whole scale: 0 to 1 rises for Percent, 6 to
        // 5 falls for Germany1To6. Every later step must go the same way.
        const bool rising = X::GetCalculatableValue(system, 1) > X::GetCalculatableValue(system, 0);
        for (int index = 0; index < count; ++index) {
            EXPECT_EQ(X::GetDisplayValue(system, index), display[index]);
            EXPECT_EQ(X::EnsureGradingSystemLimitsOfIndex(system, index), index);
            const double value = X::GetCalculatableValue(system, index);
            if (index > 0) {
                const double previous = X::GetCalculatableValue(system, index - 1);
                // The comparison is strict, so two neighbouring grades may not share a value. If
                // they did, the rounding check below could not lead back to one index.
                EXPECT_TRUE(rising ? value > previous : value < previous) << "index " << index;
            }
            // A grade's own value rounds to that grade, whatever the rounding mode.
            for (int mode = 0; mode <= 3; ++mode)
                EXPECT_EQ(X::GetRoundedGrade(system, mode, value), index)
                    << "index " << index << " mode " << mode;
        }
        EXPECT_EQ(X::EnsureGradingSystemLimitsOfIndex(system, -1), 0);
        EXPECT_EQ(X::EnsureGradingSystemLimitsOfIndex(system, count), count - 1);
        // The two ends are treated differently: -1 is read as the worst grade, while the first
        // index past the best grade throws. The exception type also depends on the method, as the
        // next two lines show.
        EXPECT_EQ(X::GetCalculatableValue(system, -1), X::GetCalculatableValue(system, 0));
        EXPECT_THROW(X::GetCalculatableValue(system, count), GradeCalculationError);
        EXPECT_THROW(X::GetDisplayValue(system, count), ArgumentError);
    }
    EXPECT_EQ(identifiers.size(), 37);
    // The store's look-up table of identifiers lists the same scales.
    const QStringList& stored = GradingSystem::Identifiers();
    // Comparing as sets ignores order, so the store's table may list the identifiers in another
    // sequence.
    EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()), identifiers);
}

TEST_F(GradingScales, FindsAScaleOnlyByItsExactIdentifier)
{
    struct Case
    {
        // Optional so that the cases can tell a missing identifier from an empty or a null string.
        // All three are expected to give Unknown.
        std::optional<QString> identifier;
        G expected;
    };
    // Matching is exact: a change of case or one trailing space already gives Unknown, and so does
    // an identifier that no scale has. None of these throws.
    const Case cases[] = {
        {u"de_eins_bis_sechs"_s, G::Germany1To6},
        {u"dk_12_bis_minus_1"_s, G::Denmark12ToMinus3},
        {u"DE_EINS_BIS_SECHS"_s, G::Unknown},
        {u"de_eins_bis_sechs "_s, G::Unknown},
        {u""_s, G::Unknown},
        {QString(), G::Unknown},
        {std::nullopt, G::Unknown},
        {u"xx_newer_scale"_s, G::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(X::GetGradingSystem(c.identifier), c.expected)
            << c.identifier.value_or(u"(none)"_s).toStdString();
    // The two cast numbers must behave just like Unknown. Every query answers with something empty
    // or 0, even for index 3, whereas a known scale throws for an index past its end.
    for (const G unknown : {G::Unknown, static_cast<G>(38), static_cast<G>(-1)}) {
        // Qt treats a null and an empty QString as equal, so this accepts either.
        EXPECT_EQ(X::GetDBId(unknown), QString());
        EXPECT_TRUE(X::GetDisplayValues(unknown).isEmpty());
        EXPECT_EQ(X::GetCalculatableValue(unknown, 3), 0);
        EXPECT_EQ(X::GetTitle(unknown), QString());
        EXPECT_EQ(X::GetCountry(unknown), QString());
        EXPECT_EQ(X::GetState(unknown), QString());
    }
}

TEST_F(GradingScales, ValuesFollowTheTendencyAndQuarterRules)
{
    struct Case
    {
        G system;
        std::vector<double> values;
    };
    // A tendency shifts a grade by 0.3 towards its neighbour. Where low is best, plus subtracts
    // and minus adds, so 6+ is 5.7 and 5- is 5.3; in UsaAToFTendency high is best and the top
    // grade A+ is 4.3. Quarter scales move by 0.25 per index: 5.0, 4.75, 4.5, 4.25, 4.0.
    const Case cases[] = {
        {G::Germany1To7Tendency, {7.3, 7.0, 6.7, 6.3, 6.0, 5.7, 5.3, 5.0, 4.7, 4.3, 4.0,
                                  3.7, 3.3, 3.0, 2.7, 2.3, 2.0, 1.7, 1.3, 1.0, 0.7}},
        {G::UsaAToFTendency, {0.0, 0.7, 1.0, 1.3, 1.7, 2.0, 2.3, 2.7, 3.0, 3.3, 3.7, 4.0, 4.3}},
        {G::GermanyHamburgTendency, {9.0, 8.7, 8.3, 8.0, 7.7, 7.3, 7.0, 6.7, 6.3, 6.0, 5.7, 5.3, 5.0,
                                     4.7, 4.3, 4.0, 3.7, 3.3, 3.0, 2.7, 2.3, 2.0, 1.7, 1.3, 1.0}},
        {G::Austria1To5QuarterGrades,
         {5.0, 4.75, 4.5, 4.25, 4.0, 3.75, 3.5, 3.25, 3.0, 2.75, 2.5, 2.25, 2.0, 1.75, 1.5, 1.25, 1.0, 0.75}},
        {G::GermanyVToN, {7, 6, 5, 4, 3, 2, 1}},
        {G::Denmark12ToMinus3, {7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(X::GetMemberName(c.system).toStdString());
        // Must hold before the loop, since an index past the end of the scale would throw instead
        // of reporting a mismatch.
        ASSERT_EQ(X::GetDisplayValues(c.system).size(), static_cast<qsizetype>(c.values.size()));
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(X::GetCalculatableValue(c.system, static_cast<int>(i)), c.values[i]) << "index " << i;
    }
    // Ties label to value through the position in the list. A missing label gives index -1, which
    // reads as the worst value 7.3 and so still fails both checks.
    const QStringList tendency = X::GetDisplayValues(G::Germany1To7Tendency);
    EXPECT_EQ(X::GetCalculatableValue(G::Germany1To7Tendency, tendency.indexOf(u"6+"_s)), 5.7);
    EXPECT_EQ(X::GetCalculatableValue(G::Germany1To7Tendency, tendency.indexOf(u"5-"_s)), 5.3);
}

TEST_F(GradingScales, ShowsGradesAsDocumented)
{
    struct Case
    {
        G system;
        QStringList display;
    };
    // Lists run from worst to best. Between two whole grades a quarter scale has plus, a double
    // label and minus, as in 6, 6+, 5-6, 5-, 5, with the better grade named first in the double
    // label. In the v/g scale 4v follows directly after 3g, hence "4v-3g".
    const Case cases[] = {
        {G::Germany1To6QuarterGrades, {u"6"_s, u"6+"_s, u"5-6"_s, u"5-"_s, u"5"_s, u"5+"_s, u"4-5"_s, u"4-"_s,
                                       u"4"_s, u"4+"_s, u"3-4"_s, u"3-"_s, u"3"_s, u"3+"_s, u"2-3"_s, u"2-"_s,
                                       u"2"_s, u"2+"_s, u"1-2"_s, u"1-"_s, u"1"_s, u"1+"_s}},
        {G::Austria1vTo5gQuarterGrades,
         {u"5g"_s,    u"5g+"_s,   u"4g-5g"_s, u"4g-"_s,   u"4g"_s,    u"4g+"_s, u"3g-4g"_s,
          u"3g-"_s,   u"3g"_s,    u"3g+"_s,   u"4v-3g"_s, u"4v-"_s,   u"4v"_s,  u"4v+"_s,
          u"3v-4v"_s, u"3v-"_s,   u"3v"_s,    u"3v+"_s,   u"2v-3v"_s, u"2v-"_s, u"2v"_s,
          u"2v+"_s,   u"1v-2v"_s, u"1v-"_s,   u"1v"_s,    u"1v+"_s}},
        {G::Germany1To6Tendency,
         {u"6"_s, u"6+"_s, u"5-"_s, u"5"_s, u"5+"_s, u"4-"_s, u"4"_s, u"4+"_s, u"3-"_s, u"3"_s, u"3+"_s,
          u"2-"_s, u"2"_s, u"2+"_s, u"1-"_s, u"1"_s, u"1+"_s}},
        {G::Austria4To0, {u"0"_s, u"0.5"_s, u"1"_s, u"1.5"_s, u"2"_s, u"2.5"_s, u"3"_s, u"3.5"_s, u"4"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(X::GetDisplayValues(c.system), c.display) << X::GetMemberName(c.system).toStdString();

    // Quarter and half scales drop needless decimals ("1", "1.25", "9.5"), while the decimal scale
    // keeps one place even for whole grades ("6.0").
    const QStringList quarters = X::GetDisplayValues(G::Switzerland6To1QuarterGrades);
    EXPECT_EQ(quarters.mid(0, 6), (QStringList{u"1"_s, u"1.25"_s, u"1.5"_s, u"1.75"_s, u"2"_s, u"2.25"_s}));
    EXPECT_EQ(X::GetDisplayValues(G::GermanyDecimal).mid(0, 3), (QStringList{u"6.0"_s, u"5.9"_s, u"5.8"_s}));
    EXPECT_EQ(X::GetDisplayValues(G::Germany1To10HalfGrades).mid(0, 3),
              (QStringList{u"10"_s, u"9.5"_s, u"9"_s}));
    EXPECT_EQ(X::GetDisplayValue(G::Percent, 55), u"55%"_s);
    EXPECT_EQ(X::GetCalculatableValue(G::Percent, 55), 55);
    // No index at all is shown as a dash and is not an error, unlike an index past the end.
    EXPECT_EQ(X::GetDisplayValue(G::Percent, std::nullopt), u"-"_s);
    // Tenths are the doubles nearest their decimal text.
    EXPECT_EQ(X::GetCalculatableValue(G::GermanyDecimal, 3), 5.7);
    EXPECT_EQ(X::GetCalculatableValue(G::Switzerland6To1Decimal, 1), 1.1);
}

TEST_F(GradingScales, RefusesAnIndexOutsideTheScaleWithItsName)
{
    EXPECT_EQ(X::GetCalculatableValue(G::Germany1To6, -1), 6);
    EXPECT_EQ(X::GetCalculatableValue(G::Germany1To6, 5), 1);
    // A try block instead of EXPECT_THROW, because the texts carried by the exception are checked
    // too. Index 6 is the first one past the six grades.
    try {
        X::GetCalculatableValue(G::Germany1To6, 6);
        FAIL() << "no error";
    } catch (const GradeCalculationError& error) {
        // The message is built from the method, the member name of the scale and the rejected
        // index.
        EXPECT_EQ(error.Message(), u"GetCalculatableValue Germany1To6 - 6"_s);
        EXPECT_FALSE(error.InnerMessage().isEmpty());
    }
    // Only -1 is accepted below zero; -2 already throws.
    EXPECT_THROW(X::GetCalculatableValue(G::Germany1To6, -2), GradeCalculationError);
    // Limiting never throws here, however far off the index is: 9 becomes the last index 5 and -3
    // becomes 0.
    EXPECT_EQ(X::EnsureGradingSystemLimitsOfIndex(G::Germany1To6, 9), 5);
    EXPECT_EQ(X::EnsureGradingSystemLimitsOfIndex(G::Germany1To6, -3), 0);
}

TEST_F(GradingScales, SplitsTitlesIntoCountryAndState)
{
    struct Case
    {
        const char* language;
        G system;
        QString title;
        QString country;
        QString state;
    };
    // The title is cut at its first dash and later ones stay in the state: "Denmark - Grades 12 -
    // -3" gives "Denmark" and "Grades 12 - -3". A title whose first dash lies inside the range is
    // cut there, so "Germany Grades 0 - 20" gives "Germany Grades 0" and "20".
    const Case cases[] = {
        {"en", G::Germany1To6, u"Germany - Grades 1 - 6"_s, u"Germany"_s, u"Grades 1 - 6"_s},
        {"en", G::Germany0To20, u"Germany Grades 0 - 20"_s, u"Germany Grades 0"_s, u"20"_s},
        {"en", G::GermanyVToN, u"Germany NDS - v to n with Tendency"_s, u"Germany NDS"_s,
         u"v to n with Tendency"_s},
        {"en", G::Denmark12ToMinus3, u"Denmark - Grades 12 - -3"_s, u"Denmark"_s, u"Grades 12 - -3"_s},
        {"de", G::GermanyHalf1To6, u"Deutschland - Noten 1-6 Halbe Noten"_s, u"Deutschland"_s,
         u"Noten 1-6 Halbe Noten"_s},
        {"de", G::Percent, u"Allgemein - 100%"_s, u"Allgemein"_s, u"100%"_s},
    };
    for (const Case& c : cases) {
        // Titles depend on the current language, so it is set for each case before the three
        // queries. TearDown returns it to English.
        LocalizedStrings::SetLanguage(QString::fromLatin1(c.language));
        EXPECT_EQ(X::GetTitle(c.system), c.title);
        EXPECT_EQ(X::GetCountry(c.system), c.country);
        EXPECT_EQ(X::GetState(c.system), c.state);
    }
}

TEST_F(GradingScales, TellsWhetherTheWorstGradeSortsFirst)
{
    // The direction follows the shown grades, not their values. UsaAToF is false although its
    // values rise from 0 to 4, because F comes after A; GermanyVToN is true although its values
    // fall from 7 to 1, because n comes before v.
    const std::pair<G, bool> cases[] = {
        {G::Germany1To6, false}, {G::Switzerland6To1, true},   {G::Percent, true},
        {G::UsaAToF, false},     {G::GreatBritainAToU, false}, {G::GermanyVToN, true},
    };
    for (const auto& [system, ascending] : cases)
        EXPECT_EQ(X::GetOrderAscending(system), ascending) << X::GetMemberName(system).toStdString();
}
