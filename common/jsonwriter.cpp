/*
 * Encodes strings and numbers as JSON text, appending to a buffer the caller owns. Strings go
 * through one of two encoders, chosen by the escaping: one works on UTF-16 units and yields pure
 * ASCII, the other works on UTF-8 bytes. Floats and doubles share one template that takes the
 * shortest digits from std::to_chars and lays them out anew as plain or exponent form. The
 * functions keep no state between calls; commas and keys are the business of JsonWriter.
 */
#include "jsonwriter.h"

#include "jsonreader.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vellora {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// 0: written as it is; 1: \uXXXX; other: the letter after a backslash.
constexpr std::array<char, 128> MakeAsciiSafeTable()
{
    // Value initialization sets every entry to 0, so only the exceptions are listed.
    std::array<char, 128> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = 1;
    table[0x7F] = 1;
    for (char c : {'"', '&', '\'', '+', '<', '>', '`'})
        table[static_cast<unsigned char>(c)] = 1;
    // These assignments must follow the loop over the control characters, since they replace the 1
    // it gave to \n, \r, \t, \b and \f.
    table['\\'] = '\\';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    table['\b'] = 'b';
    table['\f'] = 'f';
    return table;
}
constexpr auto AsciiSafeTable = MakeAsciiSafeTable();

void AppendUnicodeEscape(std::string& out, char16_t unit)
{
    char buffer[6] = {'\\',
                      'u',
                      HexDigits[(unit >> 12) & 0xF],
                      HexDigits[(unit >> 8) & 0xF],
                      HexDigits[(unit >> 4) & 0xF],
                      HexDigits[unit & 0xF]};
    out.append(buffer, 6);
}

void AppendAsciiSafe(std::string& out, QStringView text)
{
    const char16_t* data = text.utf16();
    const qsizetype size = text.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = data[i];
        if (unit < 128 && AsciiSafeTable[unit] == 0)
            continue;
        // The narrowing loses nothing, because a run holds only units below 128.
        for (qsizetype j = runStart; j < i; ++j)
            out.push_back(static_cast<char>(data[j]));
        runStart = i + 1;
        // The bound is tested first, as the table has no entry for units from 128 up.
        const char action = unit < 128 ? AsciiSafeTable[unit] : 1;
        if (action == 1) {
            AppendUnicodeEscape(out, unit);
        } else {
            out.push_back('\\');
            out.push_back(action);
        }
    }
    // The last run has no escaped character behind it to flush it.
    for (qsizetype j = runStart; j < size; ++j)
        out.push_back(static_cast<char>(data[j]));
}

void AppendMinimal(std::string& out, QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    for (const char ch : utf8) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fall under the 0x20
        // test below; as unsigned they are copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out.append("\\\"", 2);
            break;
        case '\\':
            out.append("\\\\", 2);
            break;
        case '\n':
            out.append("\\n", 2);
            break;
        case '\r':
            out.append("\\r", 2);
            break;
        case '\t':
            out.append("\\t", 2);
            break;
        case '\b':
            out.append("\\b", 2);
            break;
        case '\f':
            out.append("\\f", 2);
            break;
        default:
            if (c < 0x20)
                AppendUnicodeEscape(out, c);
            else
                out.push_back(ch);
        }
    }
}

// Formats the shortest round-trip digits the way the other devices' runtime does: plain decimal
// unless the decimal point lies more than max(digits, precision) places to the right or more than
// three places to the left of the first digit.
template <typename Number>
void AppendShortest(std::string& out, Number value, int precision)
{
    if (!std::isfinite(value))
        throw JsonError(QStringLiteral("A number that is not finite cannot be written as JSON."));
    char buffer[64];
    // Without a precision argument, to_chars gives the fewest digits that read back to the same
    // value: 2.5 becomes 2.5e+00, 300 becomes 3e+02. The longest double takes 24 characters, so
    // the buffer suffices.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    if (text.front() == '-') {
        out.push_back('-');
        text.remove_prefix(1);
    }
    const std::size_t ePos = text.find('e');
    std::string digits;
    digits.reserve(ePos);
    for (std::size_t i = 0; i < ePos; ++i) {
        if (text[i] != '.')
            digits.push_back(text[i]);
    }
    int exponent = 0;
    // from_chars accepts a minus sign but no plus sign, so the plus is skipped.
    std::from_chars(text.data() + ePos + (text[ePos + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);
    const int digitCount = static_cast<int>(digits.size());
    const int pointPosition = exponent + 1; // digits before the decimal point
    // With precision 15, 1e14 has its point at 15 and stays plain, while 1e15 has it at 16 and
    // becomes 1E+15. At the small end 0.0001 (point at -3) stays plain and 0.00001 (point at -4)
    // becomes 1E-05.
    if (pointPosition > std::max(digitCount, precision) || pointPosition < -3) {
        out.push_back(digits[0]);
        if (digitCount > 1) {
            out.push_back('.');
            // The 1 is a start position, not a count: everything after the first digit is
            // appended.
            out.append(digits, 1);
        }
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        // The exponent has at least two digits, as in 1E-05.
        if (magnitude < 10)
            out.push_back('0');
        AppendJsonInt(out, magnitude);
        return;
    }
    // For 0.05 the digits are "5" and the point is at -1, so one zero goes between "0." and the
    // digits.
    if (pointPosition <= 0) {
        out.append("0.", 2);
        out.append(static_cast<std::size_t>(-pointPosition), '0');
        out.append(digits);
    } else if (pointPosition >= digitCount) {
        // A whole number is filled up with zeros and gets no point: 300 has the digit "3" and its
        // point at 3, so two zeros follow.
        out.append(digits);
        out.append(static_cast<std::size_t>(pointPosition - digitCount), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(pointPosition));
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(pointPosition));
    }
}

} // namespace

void AppendJsonString(std::string& out, QStringView text, JsonEscaping escaping)
{
    out.push_back('"');
    if (escaping == JsonEscaping::AsciiSafe)
        AppendAsciiSafe(out, text);
    else
        AppendMinimal(out, text);
    out.push_back('"');
}

void AppendJsonInt(std::string& out, std::int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendJsonUInt(std::string& out, std::uint64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Formats the float itself; widened to double first, 0.1f would come out as 0.10000000149011612.
void AppendJsonFloat(std::string& out, float value)
{
    AppendShortest(out, value, 7);
}

void AppendJsonDouble(std::string& out, double value)
{
    AppendShortest(out, value, 15);
}

std::string JsonFloatText(float value)
{
    std::string out;
    AppendJsonFloat(out, value);
    return out;
}

std::string JsonDoubleText(double value)
{
    std::string out;
    AppendJsonDouble(out, value);
    return out;
}

} // namespace vellora
