#pragma once

#include "error.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace vellora {

// A JSON text that is malformed or does not have the shape its reader expects.
class JsonError : public FormatError
{
public:
    using FormatError::FormatError;
};

// Strict value readers over parsed JSON (nlohmann-json is only our parser; every writer is ours).
// Each throws JsonError when the value has the wrong kind or range.
namespace Json {

// The deepest nesting of arrays and objects a JSON text may have. Everything we read (records,
// events, sync metadata) stays far below it; a crafted text nested deeper is refused before the
// parser walks it.
inline constexpr int MaxDepth = 64;

// Throws JsonError when the text nests arrays and objects deeper than MaxDepth. One pass over the
// text that only follows strings and brackets, so it costs nothing against the parse.
void CheckDepth(std::string_view text);

// Parses exactly one JSON value (white space around it allowed; comments, trailing commas and
// anything after the value rejected), after CheckDepth.
nlohmann::json Parse(std::string_view text);

// The token name used in error messages: Null, StartObject, StartArray, String, Number, True, False.
QString TokenName(const nlohmann::json& value);

// A number without fraction or exponent in the 32-bit (64-bit) signed range.
std::int32_t ReadInt32(const nlohmann::json& value);
std::int64_t ReadInt64(const nlohmann::json& value);
std::optional<std::int32_t> ReadNullableInt32(const nlohmann::json& value);
// Any number that is finite in the kind.
float ReadFloat(const nlohmann::json& value);
double ReadDouble(const nlohmann::json& value);
std::optional<float> ReadNullableFloat(const nlohmann::json& value);
std::optional<double> ReadNullableDouble(const nlohmann::json& value);
// Only the literals true and false.
bool ReadBoolLiteral(const nlohmann::json& value);
// A string (decoded from UTF-8) or null.
std::optional<QString> ReadString(const nlohmann::json& value);
// A string; null fails.
QString ReadRequiredString(const nlohmann::json& value);

inline QString ToQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace Json

} // namespace vellora
