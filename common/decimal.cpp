#include "decimal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace vellora {

namespace {

using u128 = unsigned __int128;

constexpr u128 MantissaLimit = static_cast<u128>(1) << 96;

constexpr std::array<u128, 39> MakePowersOfTen()
{
    std::array<u128, 39> powers{};
    u128 value = 1;
    for (auto& power : powers) {
        power = value;
        value *= 10;
    }
    return powers;
}
constexpr std::array<u128, 39> PowersOfTen = MakePowersOfTen();

// dividend / divisor for a quotient known to fit 64 bits, and the remainder.
std::uint64_t DivideNarrow(u128 dividend, std::uint64_t divisor, std::uint64_t& remainder)
{
#if defined(__x86_64__)
    std::uint64_t quotient = 0;
    std::uint64_t rest = 0;
    // One hardware division; the general 128-bit division of the runtime library takes several
    // times as long.
    __asm__("divq %[divisor]"
            : "=a"(quotient), "=d"(rest)
            : [divisor] "r"(divisor), "a"(static_cast<std::uint64_t>(dividend)),
              "d"(static_cast<std::uint64_t>(dividend >> 64)));
    remainder = rest;
    return quotient;
#else
    remainder = static_cast<std::uint64_t>(dividend % divisor);
    return static_cast<std::uint64_t>(dividend / divisor);
#endif
}

// A 128-bit dividend by a 64-bit divisor, as two divisions that each give 64 bits of the quotient.
u128 DivideWide(u128 dividend, std::uint64_t divisor, std::uint64_t& remainder)
{
    const auto high = static_cast<std::uint64_t>(dividend >> 64);
    const std::uint64_t highQuotient = high / divisor;
    const u128 low = (static_cast<u128>(high % divisor) << 64) | static_cast<std::uint64_t>(dividend);
    const std::uint64_t lowQuotient = DivideNarrow(low, divisor, remainder);
    return (static_cast<u128>(highQuotient) << 64) | lowQuotient;
}

// An unsigned 256-bit integer, wide enough for the product of two mantissas and for a mantissa
// aligned to another scale, so no intermediate result of the four operations is cut.
class U256
{
public:
    U256() = default;
    explicit U256(u128 value)
        : m_limbs{static_cast<std::uint64_t>(value), static_cast<std::uint64_t>(value >> 64), 0, 0}
    {}

    static U256 Multiply(u128 a, u128 b)
    {
        const std::uint64_t x[2] = {static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(a >> 64)};
        const std::uint64_t y[2] = {static_cast<std::uint64_t>(b), static_cast<std::uint64_t>(b >> 64)};
        U256 result;
        for (int i = 0; i < 2; ++i) {
            u128 carry = 0;
            for (int j = 0; j < 2; ++j) {
                const u128 sum = static_cast<u128>(x[i]) * y[j] + result.m_limbs[i + j] + carry;
                result.m_limbs[i + j] = static_cast<std::uint64_t>(sum);
                carry = sum >> 64;
            }
            result.m_limbs[i + 2] = static_cast<std::uint64_t>(carry);
        }
        return result;
    }

    // Multiplies by a small factor; false when the product does not fit.
    bool MultiplySmall(std::uint64_t factor)
    {
        u128 carry = 0;
        for (auto& limb : m_limbs) {
            const u128 product = static_cast<u128>(limb) * factor + carry;
            limb = static_cast<std::uint64_t>(product);
            carry = product >> 64;
        }
        return carry == 0;
    }

    // Multiplies by 10^exponent; false when the product does not fit.
    bool MultiplyPowerOfTen(int exponent)
    {
        while (exponent > 0) {
            const int step = exponent > 19 ? 19 : exponent;
            if (!MultiplySmall(static_cast<std::uint64_t>(PowersOfTen[step])))
                return false;
            exponent -= step;
        }
        return true;
    }

    void AddSmall(std::uint64_t value)
    {
        u128 carry = value;
        for (auto& limb : m_limbs) {
            if (carry == 0)
                break;
            const u128 sum = static_cast<u128>(limb) + carry;
            limb = static_cast<std::uint64_t>(sum);
            carry = sum >> 64;
        }
    }

    void Add(const U256& other)
    {
        u128 carry = 0;
        for (int i = 0; i < 4; ++i) {
            const u128 sum = static_cast<u128>(m_limbs[i]) + other.m_limbs[i] + carry;
            m_limbs[i] = static_cast<std::uint64_t>(sum);
            carry = sum >> 64;
        }
    }

    // this − other; other must not be larger.
    void Subtract(const U256& other)
    {
        std::uint64_t borrow = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t subtrahend = other.m_limbs[i] + borrow;
            const bool wrapped = subtrahend < borrow; // other limb was all ones and borrow 1
            const std::uint64_t result = m_limbs[i] - subtrahend;
            borrow = (wrapped || m_limbs[i] < subtrahend) ? 1 : 0;
            m_limbs[i] = result;
        }
    }

    // Divides by a small divisor and returns the remainder.
    std::uint64_t DivideSmall(std::uint64_t divisor)
    {
        std::uint64_t remainder = 0;
        for (int i = 3; i >= 0; --i) {
            // remainder < divisor, so each quotient limb fits 64 bits.
            const u128 current = (static_cast<u128>(remainder) << 64) | m_limbs[i];
            m_limbs[i] = DivideNarrow(current, divisor, remainder);
        }
        return remainder;
    }

    friend std::strong_ordering operator<=>(const U256& a, const U256& b)
    {
        for (int i = 3; i >= 0; --i) {
            if (a.m_limbs[i] != b.m_limbs[i])
                return a.m_limbs[i] <=> b.m_limbs[i];
        }
        return std::strong_ordering::equal;
    }

    void ShiftLeft(int bits)
    {
        const int limbs = bits / 64;
        const int rest = bits % 64;
        for (int i = 3; i >= 0; --i) {
            const int from = i - limbs;
            std::uint64_t limb = from >= 0 ? m_limbs[from] << rest : 0;
            if (rest != 0 && from - 1 >= 0)
                limb |= m_limbs[from - 1] >> (64 - rest);
            m_limbs[i] = limb;
        }
    }

    void ShiftRight(int bits)
    {
        const int limbs = bits / 64;
        const int rest = bits % 64;
        for (int i = 0; i < 4; ++i) {
            const int from = i + limbs;
            std::uint64_t limb = from < 4 ? m_limbs[from] >> rest : 0;
            if (rest != 0 && from + 1 < 4)
                limb |= m_limbs[from + 1] << (64 - rest);
            m_limbs[i] = limb;
        }
    }

    bool Bit(int index) const { return ((m_limbs[index / 64] >> (index % 64)) & 1U) != 0; }

    // Whether any of the bits below index is set.
    bool AnyBitBelow(int index) const
    {
        for (int i = 0; i < index / 64; ++i) {
            if (m_limbs[i] != 0)
                return true;
        }
        const int rest = index % 64;
        return rest != 0 && (m_limbs[index / 64] & ((std::uint64_t{1} << rest) - 1)) != 0;
    }

    bool IsOdd() const { return (m_limbs[0] & 1U) != 0; }
    bool FitsMantissa() const { return m_limbs[3] == 0 && m_limbs[2] == 0 && (m_limbs[1] >> 32) == 0; }
    u128 Low() const { return (static_cast<u128>(m_limbs[1]) << 64) | m_limbs[0]; }

private:
    std::array<std::uint64_t, 4> m_limbs{};
};

std::string MantissaDigits(u128 value)
{
    if (value == 0)
        return "0";
    std::string digits;
    while (value != 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    }
    return digits;
}

// 5^0 … 5^27, the powers of five below 2^64.
constexpr std::array<std::uint64_t, 28> PowersOfFive = [] {
    std::array<std::uint64_t, 28> powers{};
    std::uint64_t value = 1;
    for (auto& power : powers) {
        power = value;
        value *= 5;
    }
    return powers;
}();

std::uint64_t PowerOfFive(int exponent)
{
    return PowersOfFive[static_cast<std::size_t>(exponent)];
}

constexpr std::uint64_t FivePow27 = PowersOfFive[27];

// The doubles 10^0 … 10^22, each exact.
constexpr std::array<double, 23> ExactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The doubles nearest 10^-41 … 10^39.
const std::array<double, 81> ApproximatePowersOfTen = [] {
    std::array<double, 81> powers{};
    for (int i = 0; i < 81; ++i)
        powers[static_cast<std::size_t>(i)] = std::pow(10.0, i - 41);
    return powers;
}();

int BitLength(u128 value)
{
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0)
        return 128 - __builtin_clzll(high);
    const auto low = static_cast<std::uint64_t>(value);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// The digits of |value| × 10^power cut toward zero, and where the cut-off part lies against one
// half (-1 below or nothing cut, 0 exactly half, 1 above), computed from the double's exact binary
// value m × 2^e. power is at most 44 and at least -19, and the result must fit 64 bits.
struct ScaledDigits
{
    std::uint64_t digits;
    int againstHalf;
};

ScaledDigits ScaleExactly(std::uint64_t m, int e, int power)
{
    if (power >= 0 && power <= 27 && e + power < 0 && e + power > -128) {
        // The usual magnitudes: m × 5^power < 2^117 fits 128 bits.
        const u128 product = static_cast<u128>(m) * PowerOfFive(power);
        const int cut = -(e + power);
        const u128 half = static_cast<u128>(1) << (cut - 1);
        const u128 rest = product & ((half << 1) - 1);
        return {static_cast<std::uint64_t>(product >> cut), rest < half ? -1 : (rest == half ? 0 : 1)};
    }
    U256 number(m);
    if (power >= 0) {
        for (int left = power; left > 0; left -= 27)
            number.MultiplySmall(PowerOfFive(left > 27 ? 27 : left));
        const int twos = e + power;
        if (twos >= 0) {
            number.ShiftLeft(twos);
            return {static_cast<std::uint64_t>(number.Low()), -1};
        }
        const int cut = -twos;
        const int againstHalf = !number.Bit(cut - 1) ? -1 : (number.AnyBitBelow(cut - 1) ? 1 : 0);
        number.ShiftRight(cut);
        return {static_cast<std::uint64_t>(number.Low()), againstHalf};
    }
    // A negative power: divide by 10^-power, and by 2^-e too when e is negative.
    u128 divisor = PowersOfTen[static_cast<std::size_t>(-power)];
    if (e >= 0)
        number.ShiftLeft(e);
    else
        divisor <<= -e;
    const auto smallDivisor = static_cast<std::uint64_t>(divisor);
    const std::uint64_t remainder = number.DivideSmall(smallDivisor);
    const u128 twice = static_cast<u128>(remainder) * 2;
    const int againstHalf = twice < divisor ? -1 : (twice == divisor ? 0 : 1);
    return {static_cast<std::uint64_t>(number.Low()), againstHalf};
}

} // namespace

// Builds a decimal from a wide mantissa, dropping digits (rounded by mode) until the mantissa fits
// and the scale is at most MaxScale. sticky tells that the exact value has more nonzero digits
// below the mantissa's last one.
static Decimal Fit(U256 mantissa, int scale, bool negative, bool sticky,
                   MidpointRounding mode = MidpointRounding::ToEven)
{
    int lastDropped = -1;
    while (!mantissa.FitsMantissa() || scale > Decimal::MaxScale) {
        if (scale <= 0)
            throw OverflowError(QStringLiteral("Value was either too large or too small for a Decimal."));
        if (lastDropped > 0)
            sticky = true;
        lastDropped = static_cast<int>(mantissa.DivideSmall(10));
        --scale;
    }
    if (lastDropped >= 0) {
        bool up = false;
        switch (mode) {
        case MidpointRounding::ToZero:
            break;
        case MidpointRounding::AwayFromZero:
            up = lastDropped >= 5;
            break;
        case MidpointRounding::ToEven:
            up = lastDropped > 5 || (lastDropped == 5 && (sticky || mantissa.IsOdd()));
            break;
        }
        if (up) {
            mantissa.AddSmall(1);
            if (!mantissa.FitsMantissa())
                return Fit(mantissa, scale, negative, false, mode);
        }
    }
    return Decimal::FromParts(mantissa.Low(), scale, negative);
}

Decimal::Decimal(std::int64_t value)
    : m_mantissa(value < 0 ? static_cast<u128>(-(static_cast<__int128>(value))) : static_cast<u128>(value))
    , m_scale(0)
    , m_negative(value < 0)
{}

Decimal Decimal::FromParts(unsigned __int128 mantissa, int scale, bool negative)
{
    if (mantissa >= MantissaLimit)
        throw OverflowError(QStringLiteral("Value was either too large or too small for a Decimal."));
    if (scale < 0 || scale > MaxScale)
        throw ArgumentError(QStringLiteral("Decimal's scale value must be between 0 and 28, inclusive."));
    Decimal result;
    result.m_mantissa = mantissa;
    result.m_scale = scale;
    result.m_negative = negative && mantissa != 0;
    return result;
}

Decimal Decimal::FromDouble(double value)
{
    if (!std::isfinite(value))
        throw ArgumentError(QStringLiteral("Value was either too large or too small for a Decimal."));
    if (value == 0)
        return Decimal();
    // The exact binary value m × 2^e rounded to 15 significant digits, ties to even: integer
    // arithmetic on the value itself, as fast as the grade arithmetic needs, and the same digits
    // whatever the C library's numeric locale is.
    const double magnitude = std::abs(value);
    // A whole number of up to 15 digits is its own 15 significant digits (sums of weights are).
    if (magnitude < 1e15 && std::trunc(value) == value)
        return Decimal(static_cast<std::int64_t>(value));
    const bool negative = std::signbit(value);
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int e = binaryExponent - 53;
    // The decimal exponent of the value: 10^exponent <= |value| < 10^(exponent + 1). From the
    // binary exponent (log10(2) is 78913 / 2^18 to the digits needed) and one comparison; a
    // double power of ten may be inexact, which the digits below correct.
    int exponent = ((binaryExponent - 1) * 78913) >> 18;
    if (exponent >= -41 && exponent < 39 &&
        magnitude >= ApproximatePowersOfTen[static_cast<std::size_t>(exponent + 42)])
        ++exponent;
    if (exponent >= 29)
        throw OverflowError(QStringLiteral("Value was either too large or too small for a Decimal."));
    // Below 10^-30 no digit survives the rounding to 28 places.
    if (exponent < -31)
        return Decimal();
    ScaledDigits scaled{};
    for (;;) {
        scaled = ScaleExactly(m, e, 14 - exponent);
        if (scaled.digits >= 1'000'000'000'000'000ULL)
            ++exponent;
        else if (scaled.digits < 100'000'000'000'000ULL)
            --exponent;
        else
            break;
    }
    if (exponent < -30)
        return Decimal();
    std::uint64_t digits = scaled.digits;
    if (scaled.againstHalf > 0 || (scaled.againstHalf == 0 && (digits & 1U) != 0))
        ++digits;
    if (digits == 1'000'000'000'000'000ULL) {
        digits /= 10;
        ++exponent;
    }
    int scale = 14 - exponent;
    // Trailing zeros dropped first: the result is the same, Fit and Normalized just have less to do.
    for (const int step : {8, 4, 2, 1}) {
        const auto power = static_cast<std::uint64_t>(PowersOfTen[static_cast<std::size_t>(step)]);
        while (scale >= step && digits % power == 0) {
            digits /= power;
            scale -= step;
        }
    }
    U256 mantissa(digits);
    if (scale < 0) {
        if (!mantissa.MultiplyPowerOfTen(-scale) || !mantissa.FitsMantissa())
            throw OverflowError(QStringLiteral("Value was either too large or too small for a Decimal."));
        scale = 0;
    } else if (scale > MaxScale + 16) {
        return Decimal();
    }
    return Fit(mantissa, scale, negative, false).Normalized();
}

std::optional<Decimal> Decimal::TryParse(QStringView text)
{
    text = text.trimmed();
    qsizetype position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == u'+' || text[position] == u'-')) {
        negative = text[position] == u'-';
        ++position;
    }
    U256 mantissa;
    int significant = 0;
    int fractionDigits = 0;
    int droppedWholeDigits = 0;
    bool sticky = false;
    bool anyDigit = false;
    bool inFraction = false;
    for (; position < text.size(); ++position) {
        const QChar c = text[position];
        if (c == u'.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        anyDigit = true;
        const int digit = c.unicode() - u'0';
        // 60 significant digits are more than any result keeps; later digits only steer rounding.
        if (significant < 60) {
            if (significant > 0 || digit != 0)
                ++significant;
            mantissa.MultiplySmall(10);
            mantissa.AddSmall(static_cast<std::uint64_t>(digit));
            if (inFraction)
                ++fractionDigits;
        } else {
            sticky = sticky || digit != 0;
            if (!inFraction)
                ++droppedWholeDigits;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    int exponent = 0;
    if (position < text.size() && (text[position] == u'e' || text[position] == u'E')) {
        ++position;
        bool exponentNegative = false;
        if (position < text.size() && (text[position] == u'+' || text[position] == u'-')) {
            exponentNegative = text[position] == u'-';
            ++position;
        }
        bool exponentDigit = false;
        for (; position < text.size() && text[position] >= u'0' && text[position] <= u'9'; ++position) {
            exponentDigit = true;
            if (exponent < 10000)
                exponent = exponent * 10 + (text[position].unicode() - u'0');
        }
        if (!exponentDigit)
            return std::nullopt;
        if (exponentNegative)
            exponent = -exponent;
    }
    if (position != text.size())
        return std::nullopt;
    int scale = fractionDigits - exponent - droppedWholeDigits;
    if (scale < 0) {
        if (mantissa <=> U256() == 0)
            return Decimal();
        if (-scale > 77 || !mantissa.MultiplyPowerOfTen(-scale) || !mantissa.FitsMantissa())
            throw OverflowError(QStringLiteral("Value was either too large or too small for a Decimal."));
        scale = 0;
    }
    if (scale > MaxScale + 80) // far below the smallest step: no digit survives rounding
        return Decimal();
    return Fit(mantissa, scale, negative, sticky);
}

Decimal Decimal::Parse(QStringView text)
{
    if (auto value = TryParse(text))
        return *value;
    throw FormatError(QStringLiteral("'%1' is not a number.").arg(text));
}

double Decimal::ToDouble() const
{
    if (m_mantissa == 0)
        return 0;
    double magnitude = 0;
    if (m_mantissa < (static_cast<u128>(1) << 53) && m_scale < static_cast<int>(ExactPowersOfTen.size())) {
        // Both operands exact: the one division rounds correctly.
        magnitude = static_cast<double>(static_cast<std::uint64_t>(m_mantissa)) /
                    ExactPowersOfTen[static_cast<std::size_t>(m_scale)];
    } else {
        // mantissa / (5^scale × 2^scale): at least 60 bits of the quotient by 5^scale and whether
        // anything remained, then rounded to 53 bits, ties to even.
        const int shift = 127 - BitLength(m_mantissa);
        const u128 shifted = m_mantissa << shift;
        u128 quotient = 0;
        bool remainder = false;
        std::uint64_t rest = 0;
        if (m_scale <= 27) {
            quotient = DivideWide(shifted, PowerOfFive(m_scale), rest);
            remainder = rest != 0;
        } else {
            const u128 first = DivideWide(shifted, FivePow27, rest);
            remainder = rest != 0;
            quotient = DivideWide(first, PowerOfFive(m_scale - 27), rest);
            remainder = remainder || rest != 0;
        }
        const int cut = BitLength(quotient) - 53;
        std::uint64_t kept = static_cast<std::uint64_t>(quotient >> cut);
        const u128 dropped = quotient & ((static_cast<u128>(1) << cut) - 1);
        const u128 half = static_cast<u128>(1) << (cut - 1);
        if (dropped > half || (dropped == half && (remainder || (kept & 1U) != 0)))
            ++kept;
        magnitude = std::ldexp(static_cast<double>(kept), cut - shift - m_scale);
    }
    return IsNegative() ? -magnitude : magnitude;
}

QString Decimal::ToString() const
{
    std::string digits = MantissaDigits(m_mantissa);
    if (m_scale > 0) {
        if (static_cast<int>(digits.size()) <= m_scale)
            digits.insert(0, static_cast<std::size_t>(m_scale + 1) - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(m_scale), 1, '.');
    }
    if (IsNegative())
        digits.insert(0, 1, '-');
    return QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
}

Decimal Decimal::Abs() const
{
    Decimal result = *this;
    result.m_negative = false;
    return result;
}

Decimal Decimal::Round(int decimals, MidpointRounding mode) const
{
    if (decimals < 0 || decimals > MaxScale)
        throw ArgumentError(
            QStringLiteral("Decimal can only round to between 0 and 28 digits of precision."));
    if (m_scale <= decimals)
        return *this;
    const u128 divisor = PowersOfTen[static_cast<std::size_t>(m_scale - decimals)];
    u128 quotient = m_mantissa / divisor;
    const u128 remainder = m_mantissa % divisor;
    bool up = false;
    switch (mode) {
    case MidpointRounding::ToZero:
        break;
    case MidpointRounding::AwayFromZero:
        up = remainder * 2 >= divisor;
        break;
    case MidpointRounding::ToEven:
        up = remainder * 2 > divisor || (remainder * 2 == divisor && (quotient & 1U) != 0);
        break;
    }
    if (up)
        ++quotient;
    return FromParts(quotient, decimals, m_negative);
}

Decimal Decimal::Normalized() const
{
    Decimal result = *this;
    if (result.m_mantissa >> 64 == 0) {
        auto small = static_cast<std::uint64_t>(result.m_mantissa);
        while (result.m_scale > 0 && small % 10 == 0) {
            small /= 10;
            --result.m_scale;
        }
        result.m_mantissa = small;
    }
    while (result.m_scale > 0 && result.m_mantissa % 10 == 0) {
        result.m_mantissa /= 10;
        --result.m_scale;
    }
    return result;
}

Decimal Decimal::operator-() const
{
    Decimal result = *this;
    result.m_negative = !m_negative && m_mantissa != 0;
    return result;
}

namespace {

// Both mantissas brought to the larger scale; exact, since 256 bits hold 2^96 × 10^28.
struct Aligned
{
    U256 a;
    U256 b;
    int scale;
};

Aligned Align(const Decimal& a, const Decimal& b)
{
    Aligned aligned{U256(a.Mantissa()), U256(b.Mantissa()), std::max(a.Scale(), b.Scale())};
    aligned.a.MultiplyPowerOfTen(aligned.scale - a.Scale());
    aligned.b.MultiplyPowerOfTen(aligned.scale - b.Scale());
    return aligned;
}

} // namespace

Decimal operator+(const Decimal& a, const Decimal& b)
{
    // Mantissas below 2^64 brought to a common scale within 128 bits, and a sum below 2^96 at a
    // scale that fits: exact without the wide path, the same result.
    const int scale = std::max(a.Scale(), b.Scale());
    const int upA = scale - a.Scale();
    const int upB = scale - b.Scale();
    if (a.Mantissa() >> 64 == 0 && b.Mantissa() >> 64 == 0 && upA <= 18 && upB <= 18) {
        const u128 x = a.Mantissa() * PowersOfTen[static_cast<std::size_t>(upA)];
        const u128 y = b.Mantissa() * PowersOfTen[static_cast<std::size_t>(upB)];
        if (a.IsNegative() == b.IsNegative() || a.IsZero() || b.IsZero()) {
            const bool negative = a.IsZero() ? b.IsNegative() : a.IsNegative();
            if (x + y < MantissaLimit)
                return Decimal::FromParts(x + y, scale, negative);
        } else if (x >= y) {
            if (x - y < MantissaLimit)
                return Decimal::FromParts(x - y, scale, a.IsNegative());
        } else if (y - x < MantissaLimit) {
            return Decimal::FromParts(y - x, scale, b.IsNegative());
        }
    }
    Aligned aligned = Align(a, b);
    if (a.IsNegative() == b.IsNegative() || a.IsZero() || b.IsZero()) {
        const bool negative = a.IsZero() ? b.IsNegative() : a.IsNegative();
        aligned.a.Add(aligned.b);
        return Fit(aligned.a, aligned.scale, negative, false);
    }
    if ((aligned.a <=> aligned.b) >= 0) {
        aligned.a.Subtract(aligned.b);
        return Fit(aligned.a, aligned.scale, a.IsNegative(), false);
    }
    aligned.b.Subtract(aligned.a);
    return Fit(aligned.b, aligned.scale, b.IsNegative(), false);
}

Decimal operator-(const Decimal& a, const Decimal& b)
{
    return a + (-b);
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
    return Fit(U256::Multiply(a.Mantissa(), b.Mantissa()), a.Scale() + b.Scale(),
               a.IsNegative() != b.IsNegative(), false);
}

Decimal operator/(const Decimal& a, const Decimal& b)
{
    if (b.IsZero())
        throw DivideByZeroError(QStringLiteral("Attempted to divide by zero."));
    const u128 divisor = b.Mantissa();
    U256 quotient(a.Mantissa() / divisor);
    u128 remainder = a.Mantissa() % divisor;
    int scale = a.Scale() - b.Scale();
    const U256 enoughDigits = [] {
        U256 limit(MantissaLimit);
        limit.MultiplySmall(10);
        return limit;
    }();
    const auto wanted = [&] {
        return scale < 0 || (remainder != 0 && scale <= Decimal::MaxScale && (quotient <=> enoughDigits) < 0);
    };
    if (divisor >> 64 == 0) {
        // Up to 19 digits a step: remainder < divisor < 2^64, so remainder × 10^19 fits. A step may
        // give digits beyond the last one the loop below would stop at; Fit drops them again with the
        // same rounding, as they only tell whether anything follows. Digits after an exact end are
        // zeros and are left off, so an exact quotient keeps the scale the loop below gives it.
        while (wanted()) {
            const int step = scale < 0 ? std::min(19, -scale) : std::min(19, Decimal::MaxScale + 1 - scale);
            const u128 widened = remainder * PowersOfTen[static_cast<std::size_t>(step)];
            std::uint64_t rest = 0;
            auto digits = DivideNarrow(widened, static_cast<std::uint64_t>(divisor), rest);
            remainder = rest;
            int kept = step;
            if (remainder == 0) {
                while (kept > 0 && scale + kept > 0 && digits % 10 == 0) {
                    digits /= 10;
                    --kept;
                }
            }
            quotient.MultiplyPowerOfTen(kept);
            quotient.AddSmall(digits);
            scale += kept;
        }
    } else {
        // Long division, one digit at a time: remainder < divisor < 2^96, so remainder × 10 fits.
        // Digits are produced until the quotient is exact, or one digit beyond what can be kept
        // exists for rounding (past the largest scale, or more digits than the mantissa holds).
        while (wanted()) {
            remainder *= 10;
            quotient.MultiplySmall(10);
            quotient.AddSmall(static_cast<std::uint64_t>(remainder / divisor));
            remainder %= divisor;
            ++scale;
        }
    }
    return Fit(quotient, scale, a.IsNegative() != b.IsNegative(), remainder != 0);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    const int signA = a.Sign();
    const int signB = b.Sign();
    if (signA != signB)
        return signA <=> signB;
    if (signA == 0)
        return std::strong_ordering::equal;
    const int scale = std::max(a.Scale(), b.Scale());
    const int upA = scale - a.Scale();
    const int upB = scale - b.Scale();
    if (a.Mantissa() >> 64 == 0 && b.Mantissa() >> 64 == 0 && upA <= 18 && upB <= 18) {
        const std::strong_ordering magnitude = a.Mantissa() * PowersOfTen[static_cast<std::size_t>(upA)] <=>
                                               b.Mantissa() * PowersOfTen[static_cast<std::size_t>(upB)];
        return signA > 0 ? magnitude : 0 <=> magnitude;
    }
    const Aligned aligned = Align(a, b);
    const std::strong_ordering magnitude = aligned.a <=> aligned.b;
    return signA > 0 ? magnitude : 0 <=> magnitude;
}

} // namespace vellora
