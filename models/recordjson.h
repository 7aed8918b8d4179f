/*
 * Turns records into JSON text and back, driven by the field list of T::Descriptor() instead of
 * code for each record type. Serialize and Append go through Write, which picks a member pointer
 * by the field's kind and hands the value to JsonWriter or a converter. Deserialize parses the
 * text and lets ReadInto fill a default-constructed record, check required keys and try out the
 * derived values. Key names and kinds come from the descriptor in both directions, so changing one
 * there changes what is written and what can still be read.
 */
#pragma once

#include "recorddescriptor.h"

#include "common/customjsonboolconverter.h"
#include "common/customjsondatetimeconverter.h"
#include "common/jsonreader.h"
#include "common/jsonwriter.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vellora {

// The one-line JSON form of records in sync files and seating plans: keys in descriptor order,
// booleans 1/0 (isDouble true/false/null), date-times "yyyy-MM-dd HH:mm:ss", strings in the
// ASCII-safe escaping. Reading is strict about value kinds and skips unknown keys.
namespace RecordJson {

void WriteValue(JsonWriter& writer, FieldKind kind, const FieldValue& value);

// Walks the fields in descriptor order. The kind selects which alternative of field.member is
// fetched, and the pointer from get_if is used directly, so a descriptor must pair each kind with
// exactly the member type named in its case. A new kind needs a case here, in ReadInto and in the
// two value functions.
template <class T>
void Write(JsonWriter& writer, const T& record)
{
    writer.BeginObject();
    for (const Field<T>& field : T::Descriptor().FieldList()) {
        // Skipped before the key is written, since a key without a value would break the object.
        if (field.info.flags & NotInJson)
            continue;
        writer.Key(field.info.key);
        // A computed value comes from its function and not from field.member, so it has to branch
        // off before the switch.
        if (field.computed) {
            WriteValue(writer, field.info.kind, field.computed(record));
            continue;
        }
        switch (field.info.kind) {
        case FieldKind::Int32:
            writer.Int(record.*(*std::get_if<std::int32_t T::*>(&field.member)));
            break;
        case FieldKind::NullableInt32: {
            const auto& value = record.*(*std::get_if<std::optional<std::int32_t> T::*>(&field.member));
            if (value)
                writer.Int(*value);
            else
                writer.Null();
            break;
        }
        case FieldKind::Float:
            writer.Float(record.*(*std::get_if<float T::*>(&field.member)));
            break;
        case FieldKind::NullableFloat: {
            const auto& value = record.*(*std::get_if<std::optional<float> T::*>(&field.member));
            if (value)
                writer.Float(*value);
            else
                writer.Null();
            break;
        }
        case FieldKind::String:
            // The optional is passed on whole, so the absent string is handled by the writer and
            // needs no branch here.
            writer.String(record.*(*std::get_if<std::optional<QString> T::*>(&field.member)));
            break;
        case FieldKind::Bool:
            CustomJsonBoolConverter::Write(writer, record.*(*std::get_if<bool T::*>(&field.member)));
            break;
        case FieldKind::NullableBool: {
            const auto& value = record.*(*std::get_if<std::optional<bool> T::*>(&field.member));
            if (value)
                CustomJsonBoolConverter::Write(writer, *value);
            else
                writer.Null();
            break;
        }
        case FieldKind::LiteralNullableBool:
            AppointmentJsonBoolConverter::Write(
                writer, record.*(*std::get_if<std::optional<bool> T::*>(&field.member)));
            break;
        case FieldKind::DateTime:
            CustomJsonDateTimeConverter::Write(writer, record.*(*std::get_if<DateTime T::*>(&field.member)));
            break;
        case FieldKind::NullableDateTime: {
            const auto& value = record.*(*std::get_if<std::optional<DateTime> T::*>(&field.member));
            if (value)
                CustomJsonDateTimeConverter::Write(writer, *value);
            else
                writer.Null();
            break;
        }
        case FieldKind::TimeSpan:
            // ReadValue takes this text back only if it begins with a digit or a minus sign.
            writer.String((record.*(*std::get_if<TimeSpan T::*>(&field.member))).ToString());
            break;
        }
    }
    writer.EndObject();
}

// Appends the record's line (no line break) to out.
template <class T>
void Append(std::string& out, const T& record)
{
    JsonWriter writer(out, JsonEscaping::AsciiSafe);
    Write(writer, record);
}

template <class T>
std::string Serialize(const T& record)
{
    std::string out;
    Append(out, record);
    return out;
}

// A missing record is written as null.
template <class T>
std::string Serialize(const std::optional<T>& record)
{
    // Overload resolution prefers this more specialised template for an optional, so T is the
    // record type and its Descriptor is found. Deserialize turns "null" back into an empty
    // optional.
    return record ? Serialize(*record) : std::string("null");
}

template <class T>
QString SerializeToString(const T& record)
{
    // The ASCII-safe escaping chosen in Append is what makes Latin-1 correct here: for ASCII bytes
    // it gives the same text as UTF-8. Another escaping there would need another decoding here.
    return QString::fromLatin1(Serialize(record));
}

// Reads one value by its kind; throws JsonError.
FieldValue ReadValue(FieldKind kind, const nlohmann::json& value);
[[noreturn]] void RethrowWithPath(const JsonError& error, std::string_view key);
// As the helpers never return, the code after a failed check can rely on the condition, for
// example that the value is an object.
[[noreturn]] void FailNotAnObject(const nlohmann::json& value);
[[noreturn]] void FailMissingKey(std::string_view key);
[[noreturn]] void FailUnformedValue(std::string_view key, const QString& reason);

// Fills record from a parsed object: each key that names a stored field is read strictly and
// assigned (the later of two equal keys wins); other keys are skipped.
template <class T>
void ReadInto(T& record, const nlohmann::json& object)
{
    // Has to come before get_ref, which would otherwise throw the JSON library's own type error
    // instead of a JsonError.
    if (!object.is_object())
        FailNotAnObject(object);
    const auto& fields = T::Descriptor().FieldList();
    // The loop runs over the keys present, so a member whose key is absent keeps the value it had
    // on entry. The object holds each key once.
    for (const auto& [key, value] : object.template get_ref<const nlohmann::json::object_t&>()) {
        const Field<T>* field = nullptr;
        for (const Field<T>& candidate : fields) {
            if (candidate.info.key == key) {
                field = &candidate;
                break;
            }
        }
        // Derived values are part of the written line but are not read back; they follow from the
        // stored members. A key marked NotInJson is ignored even when the text contains it.
        if (!field || field->computed || (field->info.flags & NotInJson))
            continue;
        // The readers do not know which key they work on, so the key is added here: a bad value
        // under "row" gives a message ending in "Path: $.row".
        try {
            switch (field->info.kind) {
            case FieldKind::Int32:
                record.*(*std::get_if<std::int32_t T::*>(&field->member)) = Json::ReadInt32(value);
                break;
            case FieldKind::NullableInt32:
                record.*(*std::get_if<std::optional<std::int32_t> T::*>(&field->member)) =
                    Json::ReadNullableInt32(value);
                break;
            case FieldKind::Float:
                record.*(*std::get_if<float T::*>(&field->member)) = Json::ReadFloat(value);
                break;
            case FieldKind::NullableFloat:
                record.*(*std::get_if<std::optional<float> T::*>(&field->member)) =
                    Json::ReadNullableFloat(value);
                break;
            case FieldKind::String:
                record.*(*std::get_if<std::optional<QString> T::*>(&field->member)) = Json::ReadString(value);
                break;
            case FieldKind::Bool:
                record.*(*std::get_if<bool T::*>(&field->member)) = CustomJsonBoolConverter::Read(value);
                break;
            case FieldKind::NullableBool:
                record.*(*std::get_if<std::optional<bool> T::*>(&field->member)) =
                    value.is_null() ? std::nullopt
                                    : std::optional<bool>(CustomJsonBoolConverter::Read(value));
                break;
            case FieldKind::LiteralNullableBool:
                record.*(*std::get_if<std::optional<bool> T::*>(&field->member)) =
                    AppointmentJsonBoolConverter::Read(value);
                break;
            case FieldKind::DateTime:
                record.*(*std::get_if<DateTime T::*>(&field->member)) =
                    CustomJsonDateTimeConverter::Read(value);
                break;
            case FieldKind::NullableDateTime:
                record.*(*std::get_if<std::optional<DateTime> T::*>(&field->member)) =
                    value.is_null() ? std::nullopt
                                    : std::optional<DateTime>(CustomJsonDateTimeConverter::Read(value));
                break;
            // Shares the text check in ReadValue, which for this kind either returns a TimeSpan or
            // throws, so std::get finds the type it asks for.
            case FieldKind::TimeSpan:
                record.*(*std::get_if<TimeSpan T::*>(&field->member)) =
                    std::get<TimeSpan>(ReadValue(FieldKind::TimeSpan, value));
                break;
            }
        } catch (const JsonError& error) {
            RethrowWithPath(error, key);
        }
    }
    // Looks for the key in the object, not for a value in the record, so a required key that holds
    // null counts as present. It runs after the loop, so an unreadable value is reported before a
    // missing key.
    for (const Field<T>& field : fields) {
        if ((field.info.flags & RequiredInJson) && !object.contains(field.info.key))
            FailMissingKey(field.info.key);
    }
    // The derived values are written with the record, so they must form: a day plus a time beyond
    // the calendar could be read but never written again, and every later sync would fail on it.
    for (const Field<T>& field : fields) {
        if (!field.computed)
            continue;
        // The result is dropped, as only the attempt matters. It needs the members filled above,
        // and an Error becomes a JsonError, the type that callers such as SeatingPlan::ReadSeat
        // catch.
        try {
            (void)field.computed(record);
        } catch (const Error& error) {
            FailUnformedValue(field.info.key, error.Message());
        }
    }
    // Rules are not written with their days and times joined, but the schedule joins them.
    if constexpr (requires(const T& r) {
                      r.FirstDayWithTime();
                      r.LastDayWithTime();
                  }) {
        // Compiled only for record types that offer both methods; a type with just one of them
        // gets neither check. Separate try blocks let the message name the end that failed.
        try {
            (void)record.FirstDayWithTime();
        } catch (const Error& error) {
            FailUnformedValue("FirstDayWithTime", error.Message());
        }
        try {
            (void)record.LastDayWithTime();
        } catch (const Error& error) {
            FailUnformedValue("LastDayWithTime", error.Message());
        }
    }
}

// Reads one record line. The literal null gives no record; anything else that is not an object
// of the right shape throws JsonError.
template <class T>
std::optional<T> Deserialize(std::string_view text)
{
    const nlohmann::json parsed = Json::Parse(text);
    // Must precede ReadInto, which rejects null like any other value that is not an object: "null"
    // gives no record, "[]" throws.
    if (parsed.is_null())
        return std::nullopt;
    T record;
    ReadInto(record, parsed);
    return record;
}

// Without this overload a string literal would be ambiguous, as it converts equally well to
// std::string_view and std::string. The pointer must not be null and the text must be
// null-terminated.
template <class T>
std::optional<T> Deserialize(const char* text)
{
    return Deserialize<T>(std::string_view(text));
}

template <class T>
std::optional<T> Deserialize(const std::string& text)
{
    return Deserialize<T>(std::string_view(text));
}

template <class T>
std::optional<T> Deserialize(const QString& text)
{
    // Kept in a named local because the view only points into its bytes, which must live until
    // parsing is done. The length is taken from here as well: "ß" is one QChar but two bytes.
    const QByteArray utf8 = text.toUtf8();
    return Deserialize<T>(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace RecordJson

} // namespace vellora
