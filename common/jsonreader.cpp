/*
 * Turns UTF-8 text into a JSON tree and takes typed values out of it, raising JsonError where a
 * text or value does not fit. Parse runs CheckDepth before the parser and translates the parser's
 * own exceptions. The readers then work on single tree nodes and share no state: the narrow ones
 * call the wide ones and check the smaller range afterwards, and the nullable ones settle null
 * before delegating.
 */
#include "jsonreader.h"

#include <cmath>
#include <limits>

namespace vellora::Json {

namespace {

// Being noreturn lets ReadInt64 end in this call without a return statement. A string where a
// number belongs gives "Expected Number, got String."
[[noreturn]] void Fail(const QString& expected, const nlohmann::json& value)
{
    throw JsonError(QStringLiteral("Expected %1, got %2.").arg(expected, TokenName(value)));
}

} // namespace

void CheckDepth(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    // Going byte by byte is enough for UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above, so none is mistaken for a quote, backslash or bracket.
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // The 64th open level still passes and the 65th throws.
            if (++depth > MaxDepth)
                throw JsonError(
                    QStringLiteral("The JSON text is nested deeper than %1 levels.").arg(MaxDepth));
        } else if (c == '}' || c == ']') {
            // Bracket kinds are not matched and the depth may drop below zero; the parser rejects
            // such texts.
            --depth;
        }
    }
}

nlohmann::json Parse(std::string_view text)
{
    CheckDepth(text);
    // Callers need to handle just JsonError, as no nlohmann exception leaves this function.
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        throw JsonError(QString::fromUtf8(error.what()));
    }
}

QString TokenName(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return QStringLiteral("Null");
    case nlohmann::json::value_t::object:
        return QStringLiteral("StartObject");
    case nlohmann::json::value_t::array:
        return QStringLiteral("StartArray");
    case nlohmann::json::value_t::string:
        return QStringLiteral("String");
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return QStringLiteral("Number");
    default:
        return QStringLiteral("None");
    }
}

std::int64_t ReadInt64(const nlohmann::json& value)
{
    // is_number_integer is also true for unsigned values, which need the range check below. The
    // parser stores integers without a minus sign as unsigned.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(number);
        throw JsonError(QStringLiteral("The number is outside the range of a 64-bit integer."));
    }
    // A fraction or an exponent makes the parser store a float, so 1.0 and 1e2 are refused
    // although their values are whole.
    if (value.is_number_float())
        throw JsonError(QStringLiteral("The number is not an integer."));
    Fail(QStringLiteral("Number"), value);
}

std::int32_t ReadInt32(const nlohmann::json& value)
{
    const std::int64_t number = ReadInt64(value);
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        throw JsonError(QStringLiteral("The number is outside the range of a 32-bit integer."));
    return static_cast<std::int32_t>(number);
}

std::optional<std::int32_t> ReadNullableInt32(const nlohmann::json& value)
{
    if (value.is_null())
        return std::nullopt;
    return ReadInt32(value);
}

double ReadDouble(const nlohmann::json& value)
{
    if (!value.is_number())
        Fail(QStringLiteral("Number"), value);
    const double number = value.get<double>();
    if (!std::isfinite(number))
        throw JsonError(QStringLiteral("The number is outside the range of a double."));
    return number;
}

float ReadFloat(const nlohmann::json& value)
{
    const double number = ReadDouble(value);
    // The check must come before the cast, because converting a double beyond the float range is
    // undefined behaviour; 1e39 is refused here.
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        throw JsonError(QStringLiteral("The number is outside the range of a float."));
    return static_cast<float>(number);
}

std::optional<float> ReadNullableFloat(const nlohmann::json& value)
{
    if (value.is_null())
        return std::nullopt;
    return ReadFloat(value);
}

std::optional<double> ReadNullableDouble(const nlohmann::json& value)
{
    if (value.is_null())
        return std::nullopt;
    return ReadDouble(value);
}

bool ReadBoolLiteral(const nlohmann::json& value)
{
    if (!value.is_boolean())
        Fail(QStringLiteral("True or False"), value);
    return value.get<bool>();
}

std::optional<QString> ReadString(const nlohmann::json& value)
{
    if (value.is_null())
        return std::nullopt;
    return ReadRequiredString(value);
}

QString ReadRequiredString(const nlohmann::json& value)
{
    if (!value.is_string())
        Fail(QStringLiteral("String"), value);
    return ToQString(value.get_ref<const std::string&>());
}

} // namespace vellora::Json
