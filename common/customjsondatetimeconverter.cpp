/*
 * Writes a date-time as a quoted JSON string and reads it back through the same format; fractions
 * of a second are lost on the way.
 */
#include "customjsondatetimeconverter.h"

#include "jsonreader.h"

namespace vellora {

void CustomJsonDateTimeConverter::Write(JsonWriter& writer, const DateTime& value)
{
    // Digits only: no escaping is ever needed.
    const QString text = ToText(value);
    std::string& out = writer.Buffer();
    writer.Raw(std::string_view("\"", 1));
    // The narrowing is lossless because the format yields only ASCII characters.
    for (const QChar ch : text)
        out.push_back(static_cast<char>(ch.unicode()));
    out.push_back('"');
}

DateTime CustomJsonDateTimeConverter::Read(const nlohmann::json& value)
{
    if (!value.is_string())
        throw JsonError(QStringLiteral("Expected a date-time string, got %1.").arg(Json::TokenName(value)));
    const QString text = Json::ToQString(value.get_ref<const std::string&>());
    const auto parsed = DateTime::ParseExact(text, Format);
    // Also empty for a date that does not exist, such as 2023-02-30.
    if (!parsed)
        throw JsonError(QStringLiteral("String '%1' was not recognized as a valid DateTime.").arg(text));
    return *parsed;
}

} // namespace vellora
