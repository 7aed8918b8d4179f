#include "common/decimal.h"

#include <gtest/gtest.h>

#include <QString>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using namespace vellora;
using namespace Qt::StringLiterals;

namespace {

Decimal D(const char* text)
{
    return Decimal::Parse(QString::fromLatin1(text));
}

} // namespace

TEST(Decimal, ParsesAndWritesInvariantText)
{
    struct Case
    {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"0", "0"},
        {"2.15", "2.15"},
        {"-2.50", "-2.50"},
        {"+7", "7"},
        {" 1.005 ", "1.005"},
        {".5", "0.5"},
        {"5.", "5"},
        {"1.5e-3", "0.0015"},
        {"12E2", "1200"},
        {"-0", "0"},
        {"0.000", "0.000"},
        {"-0.001", "-0.001"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        // More decimals than are kept: rounded half to even at the 28th place.
        {"0.12345678901234567890123456785", "0.1234567890123456789012345678"},
        {"0.12345678901234567890123456775", "0.1234567890123456789012345678"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(D(c.text).ToString(), QString::fromLatin1(c.written)) << c.text;
}

TEST(Decimal, RefusesTextThatIsNoNumber)
{
    for (const char* text : {"", " ", "abc", "1,5", "1.2.3", "1e", "--1", "inf", "nan", "1 000", "0x10"})
        EXPECT_FALSE(Decimal::TryParse(QString::fromLatin1(text)).has_value()) << text;
    EXPECT_THROW(Decimal::Parse(u"x"), FormatError);
    EXPECT_THROW(Decimal::Parse(u"79228162514264337593543950336"), OverflowError);
}

TEST(Decimal, ConvertsDoublesWithFifteenSignificantDigits)
{
    struct Case
    {
        double value;
        const char* written;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {2.675, "2.675"},
        {1.005, "1.005"},
        {7.0 / 3.0, "2.33333333333333"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {1e20, "100000000000000000000"},
        {123456789.123456789, "123456789.123457"},
        {1e-30, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decimal::FromDouble(c.value).ToString(), QString::fromLatin1(c.written)) << c.value;
    EXPECT_THROW(Decimal::FromDouble(std::nan("")), ArgumentError);
    EXPECT_THROW(Decimal::FromDouble(std::numeric_limits<double>::infinity()), ArgumentError);
    // The "no grade" marker has no decimal form.
    EXPECT_THROW(Decimal::FromDouble(-std::numeric_limits<double>::max()), OverflowError);
}

// The program runs under the user's C locale (Qt sets it from the environment), where a German
// user's printf writes a decimal comma: the conversion must not depend on it.
TEST(Decimal, ConvertsDoublesAlikeUnderEveryNumericLocale)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        ASSERT_NE(std::setlocale(LC_NUMERIC, locale), nullptr)
            << "the machine lacks the locale (package locales-all)";
        struct Case
        {
            double value;
            const char* written;
        };
        const Case cases[] = {
            {1.0, "1"},
            {5.7, "5.7"},
            {0.7, "0.7"},
            {2.3, "2.3"},
            {7.0 / 3.0, "2.33333333333333"},
            {-2.5, "-2.5"},
            {6.0, "6"},
            {1e20, "100000000000000000000"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Decimal::FromDouble(c.value).ToString(), QString::fromLatin1(c.written)) << c.value;
        EXPECT_EQ((Decimal::FromDouble(6.0) / Decimal::FromDouble(2.0)).ToDouble(), 3.0);
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(Decimal, ConvertsBackToTheNearestDouble)
{
    EXPECT_EQ(D("2.15").ToDouble(), 2.15);
    EXPECT_EQ(D("-0.1").ToDouble(), -0.1);
    EXPECT_EQ(D("2.3333333333333333333333333333").ToDouble(), 7.0 / 3.0);
    EXPECT_EQ(D("79228162514264337593543950335").ToDouble(), 79228162514264337593543950335.0);
}

TEST(Decimal, ComputesExactly)
{
    struct Case
    {
        const char* a;
        char op;
        const char* b;
        const char* result;
    };
    const Case cases[] = {
        {"2.15", '-', "2.0", "0.15"},
        {"2.3", '-', "2.15", "0.15"},
        {"0.1", '+', "0.2", "0.3"},
        {"-1.5", '+', "0.25", "-1.25"},
        {"1.5", '-', "1.5", "0.0"},
        {"2.5", '*', "2.5", "6.25"},
        {"-0.3", '*', "3", "-0.9"},
        {"7.5", '/', "3", "2.5"},
        {"7", '/', "3", "2.3333333333333333333333333333"},
        {"2", '/', "3", "0.6666666666666666666666666667"},
        {"1", '/', "0.01", "100"},
        {"-1", '/', "8", "-0.125"},
        {"6", '/', "3", "2"},
        // A product with more digits than fit keeps the leading ones.
        {"0.0000000000000001", '*', "0.0000000000000001", "0.0000000000000000000000000000"},
        {"1.0000000000000000000000000001", '*', "1.0000000000000000000000000001",
         "1.0000000000000000000000000002"},
    };
    for (const Case& c : cases) {
        const Decimal a = D(c.a);
        const Decimal b = D(c.b);
        Decimal result;
        switch (c.op) {
        case '+':
            result = a + b;
            break;
        case '-':
            result = a - b;
            break;
        case '*':
            result = a * b;
            break;
        default:
            result = a / b;
        }
        EXPECT_EQ(result.ToString(), QString::fromLatin1(c.result)) << c.a << ' ' << c.op << ' ' << c.b;
    }
}

TEST(Decimal, RefusesDivisionByZeroAndOverflow)
{
    EXPECT_THROW(D("1") / D("0.000"), DivideByZeroError);
    EXPECT_THROW(D("79228162514264337593543950335") + D("1"), OverflowError);
    EXPECT_THROW(D("79228162514264337593543950335") * D("10"), OverflowError);
    EXPECT_THROW(D("1") / D("0.0000000000000000000000000001") / D("0.00001"), OverflowError);
}

TEST(Decimal, ComparesValuesNotRepresentations)
{
    EXPECT_EQ(D("2.5"), D("2.50"));
    EXPECT_EQ(D("0"), D("-0.00"));
    EXPECT_LT(D("-3"), D("-2.99"));
    EXPECT_LT(D("2.1499999999999999"), D("2.15"));
    EXPECT_GT(D("10"), D("9.999999999999999999999999999"));
    // The distances of 2.15 from its neighbouring grades are equal.
    EXPECT_EQ((D("2.15") - D("2.0")).Abs(), (D("2.15") - D("2.3")).Abs());
}

TEST(Decimal, RoundsAndTruncates)
{
    struct Case
    {
        const char* value;
        int decimals;
        MidpointRounding mode;
        const char* result;
    };
    using M = MidpointRounding;
    const Case cases[] = {
        {"2.25", 1, M::AwayFromZero, "2.3"},
        {"2.25", 1, M::ToEven, "2.2"},
        {"2.35", 1, M::ToEven, "2.4"},
        {"-2.25", 1, M::AwayFromZero, "-2.3"},
        {"2.29", 1, M::ToZero, "2.2"},
        {"-2.29", 1, M::ToZero, "-2.2"},
        {"2.675", 2, M::AwayFromZero, "2.68"},
        {"1.005", 2, M::AwayFromZero, "1.01"},
        {"2.5", 0, M::ToEven, "2"},
        {"3.5", 0, M::ToEven, "4"},
        {"2.4999", 0, M::AwayFromZero, "2"},
        {"2.5", 3, M::ToEven, "2.5"},
        {"0.0000000000000000000000000005", 27, M::ToEven, "0.000000000000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(D(c.value).Round(c.decimals, c.mode).ToString(), QString::fromLatin1(c.result))
            << c.value << " to " << c.decimals;
    EXPECT_EQ(D("-7.9").Truncate().ToString(), u"-7"_s);
    EXPECT_EQ(D("2.500").Normalized().ToString(), u"2.5"_s);
    EXPECT_THROW(D("1").Round(29, M::ToEven), ArgumentError);
}
