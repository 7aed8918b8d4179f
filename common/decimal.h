#pragma once

#include "error.h"

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace vellora {

// A computation whose result the number type cannot hold (too large, or a division by zero).
class ArithmeticError : public Error
{
public:
    using Error::Error;
};

class DivideByZeroError : public ArithmeticError
{
public:
    using ArithmeticError::ArithmeticError;
};

class OverflowError : public ArithmeticError
{
public:
    using ArithmeticError::ArithmeticError;
};

// How a value half-way between two candidates is rounded, and truncation (ToZero).
enum class MidpointRounding
{
    ToEven = 0,
    AwayFromZero = 1,
    ToZero = 2
};

// An exact decimal number: a mantissa below 2^96 and a scale of 0 to 28 decimal places, so
// 2.15 is 2.15 and not the nearest binary fraction. Grades are averaged and compared in this type
// because a tie between two grades must be seen as a tie.
//
// Addition, subtraction and multiplication are exact while the result fits; division is exact when
// the quotient terminates within the range and otherwise keeps as many digits as fit (up to 28
// decimal places, at most 29 significant digits). A result with more digits than fit is rounded
// half to even; a result whose whole part does not fit raises OverflowError. Trailing zeros are kept
// as the operands produce them ("2.50" stays "2.50") and ignored by comparisons.
class Decimal
{
public:
    static constexpr int MaxScale = 28;

    constexpr Decimal() = default;
    Decimal(std::int64_t value); // NOLINT(google-explicit-constructor): integers are exact decimals
    Decimal(int value)
        : Decimal(static_cast<std::int64_t>(value))
    {}

    // mantissa × 10^-scale, negative when the flag is set. Throws OverflowError for a mantissa of
    // 2^96 or more and ArgumentError for a scale outside 0 to MaxScale.
    static Decimal FromParts(unsigned __int128 mantissa, int scale, bool negative);

    // The double rounded to 15 significant digits (ties to even), trailing zeros dropped: the
    // conversion that keeps 0.1 as 0.1 rather than its binary expansion. Throws ArgumentError for
    // NaN and infinities and OverflowError for a magnitude of 2^96 or more; magnitudes below
    // 10^-28 become 0.
    static Decimal FromDouble(double value);

    // Invariant text: blanks around, an optional sign, digits with an optional "." and fraction, an
    // optional exponent ("1.5e-3"). More digits than fit are rounded half to even. No group
    // separators, no "inf" or "nan".
    static std::optional<Decimal> TryParse(QStringView text);
    // As TryParse; throws FormatError for text that is no number.
    static Decimal Parse(QStringView text);

    // The double nearest to the exact value.
    double ToDouble() const;
    // Invariant text with "." and exactly Scale() decimals ("2.50", "-0.001", "12").
    QString ToString() const;

    int Scale() const { return m_scale; }
    unsigned __int128 Mantissa() const { return m_mantissa; }
    bool IsNegative() const { return m_negative && m_mantissa != 0; }
    bool IsZero() const { return m_mantissa == 0; }
    int Sign() const { return IsZero() ? 0 : (m_negative ? -1 : 1); }

    Decimal Abs() const;
    // Rounded to the given number of decimal places (0 to MaxScale); a value with fewer places is
    // returned unchanged.
    Decimal Round(int decimals, MidpointRounding mode) const;
    // The whole part, cut toward zero.
    Decimal Truncate() const { return Round(0, MidpointRounding::ToZero); }
    // The same value without trailing zeros in the fraction ("2.50" becomes "2.5").
    Decimal Normalized() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // Throws DivideByZeroError when b is 0.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    Decimal& operator/=(const Decimal& other) { return *this = *this / other; }

    // Compares values, not representations: 2.5 == 2.50.
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

private:
    unsigned __int128 m_mantissa = 0;
    std::int32_t m_scale = 0;
    bool m_negative = false;
};

} // namespace vellora
