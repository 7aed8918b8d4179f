/*
 * Checks a decimal number type: reading and writing text, converting from and to double,
 * arithmetic, comparison and rounding. Small tables fix the rules by example. The conversions are
 * also compared over a large set of doubles with a slower route through text, and division is
 * compared with itself on widened operands. Comparisons mostly go through ToString, because equal
 * values may differ in their number of decimals and == would not show it.
 */
#include "common/decimal.h"
#include "germancnumbers.h"

#include <gtest/gtest.h>

#include <QString>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace vellora;
using namespace Qt::StringLiterals;

namespace {

// Parse throws on malformed text, so a mistyped literal fails its test instead of turning into
// zero.
Decimal D(const char* text)
{
    return Decimal::Parse(QString::fromLatin1(text));
}

// The conversions as text does them: the double written with 15 significant digits (to_chars
// rounds its exact value, ties to even) and read back; the decimal's text read as the nearest
// double. The arithmetic conversions must give exactly these.
Decimal DecimalThroughText(double value)
{
    // Large enough for the longest result: sign, 15 digits, point and a signed three-digit
    // exponent take 22 characters.
    char text[40];
    // A precision of 14 counts the digits after the point, which with the one before it makes 15.
    // Unlike printf, to_chars ignores the C locale.
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    // The text carries padding zeros, 2.5 being written as 2.50000000000000e+00, and Normalized
    // drops them. Parse throws OverflowError for a value that is too large, and the comparison
    // test relies on that.
    return Decimal::Parse(QString::fromLatin1(text, written.ptr - text)).Normalized();
}

double DoubleThroughText(const Decimal& value)
{
    const QByteArray text = value.ToString().toLatin1();
    double result = 0;
    // Reads with a decimal point under any locale and rounds to the nearest double.
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

// Doubles of every kind the grade arithmetic meets and around every edge of the conversion: grade
// values and means, halves and quarters, ties at the 16th digit, powers of ten and their
// neighbours, the largest and smallest magnitudes that convert, and random doubles; each also
// negative.
std::vector<double> DoublesToConvert()
{
    std::vector<double> values;
    // Eighths are exact in binary, thousandths mostly are not. Multiplying by the inexact 0.01 can
    // leave a different last bit than a division would.
    for (int k = -20000; k <= 20000; ++k) {
        values.push_back(k / 1000.0);
        values.push_back(k / 8.0);
        values.push_back(k * 0.01);
    }
    const double grades[] = {1.0, 1.3, 1.7, 2.0, 2.3, 2.7, 3.0, 3.3, 3.7, 4.0, 5.7, 0.7, 6.0, 15.0};
    for (const double a : grades) {
        for (const double b : grades) {
            for (int wa = 1; wa <= 5; ++wa) {
                for (int wb = 1; wb <= 5; ++wb) {
                    // Weighted sums and means of two grades: 1 × 1.3 + 2 × 2.0 is 5.3, and divided
                    // by 3 it has no finite decimal form.
                    values.push_back(wa * a + wb * b);
                    values.push_back((wa * a + wb * b) / (wa + wb));
                }
            }
        }
    }
    // A fixed seed makes the engine give the same sequence on every run, so a failure can be
    // repeated.
    std::mt19937_64 random(68);
    for (int i = 0; i < 2000; ++i) {
        // 16 significant digits ending in 5, exact in binary: a tie at the 15th digit.
        const auto whole = static_cast<double>(100000000000 + random() % 900000000000);
        // Twelve digits plus an odd number of sixteenths, such as .0625, make 16 digits ending in
        // 5. They need at most 44 bits, so the double holds them exactly and the tie is real.
        values.push_back(whole + static_cast<double>(2 * (random() % 8) + 1) / 16.0);
        // Stays below 9 × 10^15 and so below 2^53, where every whole number is an exact double.
        values.push_back(static_cast<double>(1000000000000000 + (random() % 800000000000000) * 10 + 5));
        values.push_back(static_cast<double>(10000000000000 + random() % 90000000000000) + 0.25);
        values.push_back(static_cast<double>(100000000000000 + random() % 900000000000000) + 0.5);
    }
    // Runs past both ends on purpose: the smallest step of a Decimal is 10^-28 and its largest
    // value is about 7.9 × 10^28.
    for (int exponent = -32; exponent <= 29; ++exponent) {
        const double power = std::pow(10.0, exponent);
        double below = power;
        double above = power;
        // The first pass adds the power itself, the later ones its next three neighbours on each
        // side.
        for (int step = 0; step < 4; ++step) {
            values.push_back(below);
            values.push_back(above);
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 1e300);
        }
        // These lie around the point where rounding to 15 digits carries into the next power of
        // ten. Half a power matters at the lower end: 5 × 10^-29 is half of the last decimal
        // place.
        values.push_back(9.99999999999999 * power);
        values.push_back(9.999999999999995 * power);
        values.push_back(9.9999999999999949 * power);
        values.push_back(5.0 * power);
        values.push_back(4.99999999999999 * power);
    }
    for (int i = 0; i < 20000; ++i) {
        // Draws the exponent, not the value, so that small and large magnitudes come up equally
        // often.
        std::uniform_real_distribution<double> exponent(-33.0, 29.5);
        values.push_back(std::pow(10.0, exponent(random)));
        double bits = 0;
        // Any 64 bits read as a double, which reaches magnitudes far outside the Decimal range.
        // Infinities and NaN are left out, because their text is refused with a FormatError that
        // the comparison test does not catch.
        const std::uint64_t pattern = random();
        std::memcpy(&bits, &pattern, sizeof bits);
        if (std::isfinite(bits))
            values.push_back(bits);
    }
    for (const double edge : {79228162514264337593543950335.0, 7.92281625142643e28, 7.922816251426435e28,
                              7.9228162514264e28, 5e-29, 5.00000000000001e-29, 4.9999999999999e-29, 1e-28,
                              std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::max(), 0.0, 1.0 / 3.0, 2.0 / 3.0, 2.675, 1.005})
        values.push_back(edge);
    // The size is taken before the loop, which appends to the same vector and would otherwise
    // never end.
    const std::size_t positive = values.size();
    for (std::size_t i = 0; i < positive; ++i)
        values.push_back(-values[i]);
    return values;
}

} // namespace

TEST(Decimal, ParsesAndWritesInvariantText)
{
    struct Case
    {
        const char* text;
        const char* written;
    };
    // The written form keeps the decimals that were typed, so "-2.50" stays as it is, while zero
    // loses its sign. An exponent is worked into the digits. In the last two rows a 5 follows the
    // 28th decimal: after an 8 it is dropped, after a 7 it rounds up to 8.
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
    // A decimal comma, grouping spaces, hexadecimal digits and an exponent without digits are
    // refused, not read in part.
    for (const char* text : {"", " ", "abc", "1,5", "1.2.3", "1e", "--1", "inf", "nan", "1 000", "0x10"})
        EXPECT_FALSE(Decimal::TryParse(QString::fromLatin1(text)).has_value()) << text;
    EXPECT_THROW(Decimal::Parse(u"x"), FormatError);
    // One more than the largest value. It is a well-formed number, hence a different error from
    // the line above.
    EXPECT_THROW(Decimal::Parse(u"79228162514264337593543950336"), OverflowError);
}

TEST(Decimal, ConvertsDoublesWithFifteenSignificantDigits)
{
    struct Case
    {
        double value;
        const char* written;
    };
    // Fifteen digits are counted from the first one that is not zero: 123456789.123456789 keeps
    // six decimals. The double nearest to 2.675 lies slightly below it, and rounding to 15 digits
    // brings 2.675 back. 1e-30 is under half of the last decimal place and becomes zero.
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
// user's printf writes a decimal comma: the conversion must not depend on it. The German numbers
// come from the locale the build makes, so no installed locale is needed.
TEST(Decimal, ConvertsDoublesAlikeUnderEveryNumericLocale)
{
    // Uses only non-fatal checks, so a wrong value does not keep the caller from restoring the
    // locale.
    const auto convertsAlike = [] {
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
    };
    {
        SCOPED_TRACE("C.UTF-8");
        // Called with null, setlocale only reports the current name. It is copied into a string
        // because a later call may overwrite the buffer it points to.
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        ASSERT_NE(std::setlocale(LC_NUMERIC, "C.UTF-8"), nullptr);
        convertsAlike();
        std::setlocale(LC_NUMERIC, previous.c_str());
    }
    SCOPED_TRACE("de_DE.UTF-8");
    // Kept in a local variable so that it lives until the checks below have run.
    const test::GermanCNumbers german;
    convertsAlike();
}

TEST(Decimal, ConvertsDoublesAsTheirTextDoes)
{
    int compared = 0;
    for (const double value : DoublesToConvert()) {
        std::optional<Decimal> expected;
        bool overflows = false;
        // Overflow is an expected outcome here: the direct conversion must then overflow too.
        // Other exceptions are not caught and fail the test.
        try {
            expected = DecimalThroughText(value);
        } catch (const OverflowError&) {
            overflows = true;
        }
        if (overflows) {
            EXPECT_THROW(Decimal::FromDouble(value), OverflowError) << value;
            continue;
        }
        const Decimal converted = Decimal::FromDouble(value);
        // Stops at the first difference, since one mistake could repeat over thousands of values.
        // Hexfloat prints the exact double, which a rounded decimal would hide.
        ASSERT_EQ(converted.ToString(), expected->ToString()) << std::hexfloat << value;
        ASSERT_EQ(converted.Scale(), expected->Scale()) << std::hexfloat << value;
        ++compared;
    }
    // Guards against a loop that passes because nearly everything was skipped. The first block of
    // values alone gives 40001 × 3 = 120003 before the negative copies.
    EXPECT_GT(compared, 100000);
}

TEST(Decimal, ConvertsToTheDoubleItsTextReads)
{
    std::vector<Decimal> decimals;
    for (const double value : DoublesToConvert()) {
        // Values too large for a Decimal are simply left out; their overflow is checked in the
        // test before.
        try {
            decimals.push_back(Decimal::FromDouble(value));
        } catch (const OverflowError&) {
        }
    }
    // Quotients with all the digits that fit, as the grade means produce them, and random
    // mantissas of up to 96 bits at every scale.
    for (int numerator = -300; numerator <= 300; numerator += 7) {
        for (int denominator = 1; denominator <= 40; ++denominator)
            decimals.push_back(Decimal(numerator) / D("7.3") / Decimal(denominator));
    }
    std::mt19937_64 random(67);
    for (int i = 0; i < 20000; ++i) {
        // Two draws make 128 bits, and a shift by 32 to 127 leaves between 96 bits and a single
        // one, so short mantissas are covered as well.
        const unsigned __int128 mantissa =
            ((static_cast<unsigned __int128>(random()) << 64) | random()) >> (32 + random() % 96);
        decimals.push_back(Decimal::FromParts(mantissa, static_cast<int>(random() % 29), random() % 2 == 0));
    }
    for (const Decimal& value : decimals) {
        const double converted = value.ToDouble();
        const double expected = DoubleThroughText(value);
        // Compares the bits, because == would take 0.0 and -0.0 for the same.
        ASSERT_EQ(std::memcmp(&converted, &expected, sizeof converted), 0)
            << value.ToString().toStdString() << ": " << std::hexfloat << converted << " for " << expected;
    }
}

// The quotient of small divisors is found several digits at a time, of large ones digit by digit;
// both must round alike and keep the same scale. (a × c) / (b × c) has the quotient of a / b with
// a divisor beyond 64 bits.
TEST(Decimal, DividesAlikeWithSmallAndLargeDivisors)
{
    // This is 2^64, so any divisor other than zero that is multiplied by it has a mantissa beyond
    // 64 bits.
    const Decimal widen = D("18446744073709551616");
    std::mt19937_64 random(14);
    // The mantissa stays below 2^32, so its product with 2^64 still fits in 96 bits. The widened
    // operands are therefore exact, and any difference comes from the division.
    auto small = [&random] {
        const auto mantissa = static_cast<unsigned __int128>(random() % 4294967295U + 1);
        return Decimal::FromParts(mantissa >> (random() % 32), static_cast<int>(random() % 12),
                                  random() % 2 == 0);
    };
    for (int i = 0; i < 20000; ++i) {
        const Decimal a = i % 10 == 0 ? Decimal(0) : small();
        Decimal b = small();
        // The shift in small() can push out every bit and leave zero, which must not become the
        // divisor.
        if (b.IsZero())
            b = Decimal(3);
        const Decimal quotient = a / b;
        const Decimal wide = (a * widen) / (b * widen);
        ASSERT_EQ(quotient.ToString(), wide.ToString())
            << a.ToString().toStdString() << " / " << b.ToString().toStdString();
    }
}

TEST(Decimal, ConvertsBackToTheNearestDouble)
{
    EXPECT_EQ(D("2.15").ToDouble(), 2.15);
    EXPECT_EQ(D("-0.1").ToDouble(), -0.1);
    // Has more digits than a double can hold; the result must be the same double that the binary
    // division gives.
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
    // Sums and differences keep the larger number of decimals, so 1.5 - 1.5 is "0.0". Quotients
    // use only as many as they need: 7.5 / 3 is "2.5", while 2 / 3 fills 28 places and rounds the
    // last one up to 7. The product of two 10^-16 is 10^-32, below the last place, and leaves a
    // zero with 28 decimals.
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
        // Stands for '/', so a mistyped operator in the table would be computed as a division.
        default:
            result = a / b;
        }
        EXPECT_EQ(result.ToString(), QString::fromLatin1(c.result)) << c.a << ' ' << c.op << ' ' << c.b;
    }
}

TEST(Decimal, RefusesDivisionByZeroAndOverflow)
{
    // A zero divisor is recognised by its value, whatever its number of decimals.
    EXPECT_THROW(D("1") / D("0.000"), DivideByZeroError);
    EXPECT_THROW(D("79228162514264337593543950335") + D("1"), OverflowError);
    EXPECT_THROW(D("79228162514264337593543950335") * D("10"), OverflowError);
    // The first quotient, 10^28, still fits; only the second division, which would give 10^33,
    // overflows.
    EXPECT_THROW(D("1") / D("0.0000000000000000000000000001") / D("0.00001"), OverflowError);
}

TEST(Decimal, ComparesValuesNotRepresentations)
{
    EXPECT_EQ(D("2.5"), D("2.50"));
    EXPECT_EQ(D("0"), D("-0.00"));
    EXPECT_LT(D("-3"), D("-2.99"));
    // As doubles these two texts would be the same number; a Decimal must tell them apart.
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
    // Midpoints are judged on the exact decimal, so 2.675 is a true tie and goes to 2.68. ToEven
    // looks at the digit that is kept: 2.25 gives 2.2, 2.35 gives 2.4. Asking for more decimals
    // than there are adds no zeros, so 2.5 to three places stays "2.5".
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
    // Cuts toward zero; rounding down would give -8.
    EXPECT_EQ(D("-7.9").Truncate().ToString(), u"-7"_s);
    EXPECT_EQ(D("2.500").Normalized().ToString(), u"2.5"_s);
    // Twenty-eight decimals are the most a value can hold, so 29 is refused as an argument.
    EXPECT_THROW(D("1").Round(29, M::ToEven), ArgumentError);
}
