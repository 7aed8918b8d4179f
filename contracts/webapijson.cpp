/*
 * Holds the non-template helpers behind the JSON mapping: date-time conversion, which goes through
 * EventJson so both share one format, the wrong-kind error, and key comparison.
 */
#include "webapijson.h"

#include "contracts/eventjson.h"

namespace vellora::WebApiJson {

QString FormatDateTime(const DateTime& value)
{
    return EventJson::FormatDateTime(value);
}

DateTime ParseDateTime(const nlohmann::json& value)
{
    const QString text = Json::ReadRequiredString(value);
    const auto parsed = EventJson::ParseDateTime(text);
    // Turns a failed parse into the JsonError that callers handle for malformed input.
    if (!parsed)
        throw JsonError(QStringLiteral("'%1' is no ISO 8601 date-time.").arg(text));
    return *parsed;
}

void FailKind(const char* expected, const nlohmann::json& value)
{
    throw JsonError(
        QStringLiteral("Expected %1, got %2.").arg(QString::fromLatin1(expected), Json::TokenName(value)));
}

bool KeysMatch(std::string_view declared, std::string_view key)
{
    // Equal lengths keep the index below valid for both views.
    if (declared.size() != key.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        // Folds only A to Z, independent of locale: "webUrl" matches "WebUrl", while other bytes
        // must be identical.
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(declared[i]) != lower(key[i]))
            return false;
    }
    return true;
}

} // namespace vellora::WebApiJson
