/*
 * Converts single values between FieldValue and JSON, with the FieldKind choosing the conversion,
 * and builds the JsonError texts for records that cannot be read. The templates in the header lean
 * on it: Write hands computed values to WriteValue, ReadInto takes time spans from ReadValue, and
 * the throwing helpers give reading errors one wording.
 */
#include "recordjson.h"

namespace vellora::RecordJson {

// The value must be empty or hold the type that belongs to kind; std::get throws
// std::bad_variant_access for another type.
void WriteValue(JsonWriter& writer, FieldKind kind, const FieldValue& value)
{
    // Tested before the switch, so an empty value becomes null whatever the kind, and the std::get
    // calls below need no null case of their own.
    if (std::holds_alternative<std::monostate>(value)) {
        writer.Null();
        return;
    }
    switch (kind) {
    case FieldKind::Int32:
    case FieldKind::NullableInt32:
        writer.Int(std::get<std::int32_t>(value));
        break;
    case FieldKind::Float:
    case FieldKind::NullableFloat:
        writer.Float(std::get<float>(value));
        break;
    case FieldKind::String:
        writer.String(QStringView(std::get<QString>(value)));
        break;
    case FieldKind::Bool:
    case FieldKind::NullableBool:
        CustomJsonBoolConverter::Write(writer, std::get<bool>(value));
        break;
    // Bypasses the converter used for the other two boolean kinds, because this kind is written as
    // a JSON literal.
    case FieldKind::LiteralNullableBool:
        writer.Bool(std::get<bool>(value));
        break;
    case FieldKind::DateTime:
    case FieldKind::NullableDateTime:
        CustomJsonDateTimeConverter::Write(writer, std::get<DateTime>(value));
        break;
    case FieldKind::TimeSpan:
        writer.String(std::get<TimeSpan>(value).ToString());
        break;
    }
}

FieldValue ReadValue(FieldKind kind, const nlohmann::json& value)
{
    switch (kind) {
    case FieldKind::Int32:
        return Json::ReadInt32(value);
    case FieldKind::NullableInt32:
        // Both branches are spelled as FieldValue because the conditional operator needs one
        // common type for the empty and the filled result.
        return value.is_null() ? FieldValue() : FieldValue(Json::ReadInt32(value));
    case FieldKind::Float:
        return Json::ReadFloat(value);
    case FieldKind::NullableFloat:
        return value.is_null() ? FieldValue() : FieldValue(Json::ReadFloat(value));
    case FieldKind::String:
        return value.is_null() ? FieldValue() : FieldValue(Json::ReadRequiredString(value));
    case FieldKind::Bool:
        return CustomJsonBoolConverter::Read(value);
    case FieldKind::NullableBool:
    case FieldKind::LiteralNullableBool:
        return value.is_null() ? FieldValue() : FieldValue(CustomJsonBoolConverter::Read(value));
    case FieldKind::DateTime:
        return CustomJsonDateTimeConverter::Read(value);
    case FieldKind::NullableDateTime:
        return value.is_null() ? FieldValue() : FieldValue(CustomJsonDateTimeConverter::Read(value));
    case FieldKind::TimeSpan: {
        // The constant form only: it must start with a digit or a minus sign.
        const QString text = Json::ReadRequiredString(value);
        // front() must not be called on an empty string. The null QChar is neither digit nor
        // minus, so empty text ends in the error below, as "+1:00" does.
        const QChar first = text.isEmpty() ? QChar() : text.front();
        const auto span = (first.isDigit() || first == u'-') ? TimeSpan::Parse(text) : std::nullopt;
        if (!span)
            throw JsonError(QStringLiteral("String '%1' was not recognized as a valid TimeSpan.").arg(text));
        return *span;
    }
    }
    return {};
}

void RethrowWithPath(const JsonError& error, std::string_view key)
{
    // Both texts go into one arg call, so a "%2" inside the original message is not mistaken for a
    // placeholder.
    throw JsonError(
        QStringLiteral("%1 Path: $.%2").arg(error.Message(), QString::fromUtf8(key.data(), key.size())));
}

void FailMissingKey(std::string_view key)
{
    throw JsonError(
        QStringLiteral("The required key %1 is missing.").arg(QString::fromUtf8(key.data(), key.size())));
}

void FailUnformedValue(std::string_view key, const QString& reason)
{
    throw JsonError(QStringLiteral("The record's %1 cannot be formed: %2")
                        .arg(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())), reason));
}

void FailNotAnObject(const nlohmann::json& value)
{
    throw JsonError(QStringLiteral("Expected a JSON object, got %1.").arg(Json::TokenName(value)));
}

} // namespace vellora::RecordJson
