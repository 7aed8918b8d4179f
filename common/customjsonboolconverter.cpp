/*
 * Maps a JSON value to a bool by its token type; the nullable reader answers null itself and
 * leaves every other token to the plain one.
 */
#include "customjsonboolconverter.h"

#include "jsonreader.h"

namespace vellora {

bool CustomJsonBoolConverter::Read(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        // Case-sensitive: "true" or an empty text gives false, not an error.
        return text == "1" || text == "True";
    }
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return Json::ReadInt32(value) == 1;
    case nlohmann::json::value_t::boolean:
        return value.get<bool>();
    default:
        throw JsonError(QStringLiteral("Unexpected token parsing boolean. Expected String or Number, got %1.")
                            .arg(Json::TokenName(value)));
    }
}

std::optional<bool> AppointmentJsonBoolConverter::Read(const nlohmann::json& value)
{
    // Must come first, since the plain reader throws on null.
    if (value.is_null())
        return std::nullopt;
    return CustomJsonBoolConverter::Read(value);
}

} // namespace vellora
