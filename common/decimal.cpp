#include "decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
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
        u128 remainder = 0;
        for (int i = 3; i >= 0; --i) {
            const u128 current = (remainder << 64) | m_limbs[i];
            m_limbs[i] = static_cast<std::uint64_t>(current / divisor);
            remainder = current % divisor;
        }
        return static_cast<std::uint64_t>(remainder);
    }

    friend std::strong_ordering operator<=>(const U256& a, const U256& b)
    {
        for (int i = 3; i >= 0; --i) {
            if (a.m_limbs[i] != b.m_limbs[i])
                return a.m_limbs[i] <=> b.m_limbs[i];
        }
        return std::strong_ordering::equal;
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
    // to_chars rounds the exact binary value correctly (ties to even) to 15 significant digits,
    // and, unlike printf, writes a decimal point whatever the C library's numeric locale is: the
    // program runs under the user's locale, whose decimal comma read as a digit here turned 5.7
    // into 46.7.
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    const std::string_view view(text, static_cast<std::size_t>(written.ptr - text));
    const bool negative = view.front() == '-';
    std::uint64_t digits = 0;
    std::size_t position = negative ? 1 : 0;
    for (; position < view.size() && view[position] != 'e'; ++position) {
        if (view[position] != '.')
            digits = digits * 10 + static_cast<std::uint64_t>(view[position] - '0');
    }
    int exponent = 0;
    const std::string_view exponentText = view.substr(position + 1);
    const char* exponentBegin = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
    std::from_chars(exponentBegin, exponentText.data() + exponentText.size(), exponent);
    if (digits == 0)
        return Decimal();
    int scale = 14 - exponent;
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
    std::string text = MantissaDigits(m_mantissa) + "e-" + std::to_string(m_scale);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return IsNegative() ? -value : value;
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
    // Long division, one digit at a time: remainder < divisor < 2^96, so remainder × 10 fits.
    // Digits are produced until the quotient is exact, or one digit beyond what can be kept exists
    // for rounding (past the largest scale, or more digits than the mantissa holds).
    const U256 enoughDigits = [] {
        U256 limit(MantissaLimit);
        limit.MultiplySmall(10);
        return limit;
    }();
    while (scale < 0 || (remainder != 0 && scale <= Decimal::MaxScale && (quotient <=> enoughDigits) < 0)) {
        remainder *= 10;
        quotient.MultiplySmall(10);
        quotient.AddSmall(static_cast<std::uint64_t>(remainder / divisor));
        remainder %= divisor;
        ++scale;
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
    const Aligned aligned = Align(a, b);
    const std::strong_ordering magnitude = aligned.a <=> aligned.b;
    return signA > 0 ? magnitude : 0 <=> magnitude;
}

} // namespace vellora
