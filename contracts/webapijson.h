/*
 * Maps data classes to and from JSON through a table of members that each class supplies.
 * Serialize and Deserialize walk that table with WriteObject and ReadObject, whose entries call
 * the WriteValue or ReadValue overload for the field's type; optional objects and lists lead back
 * into the object functions, so nesting needs no extra code. Bind makes the entries. Errors travel
 * as exceptions, out of the whole read.
 */
#pragma once

#include "common/datetime.h"
#include "common/jsonreader.h"
#include "common/jsonwriter.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The JSON form of the web-API data classes: keys as declared (PascalCase unless given), matched
// without regard to case when reading, unknown keys skipped, nulls written, ISO 8601 date-times.
namespace vellora::WebApiJson {

// The key is only a view, so its text must outlive the table; string literals do.
template <class T>
struct Member
{
    std::string_view key;
    void (*read)(T& object, const nlohmann::json& value);
    void (*write)(JsonWriter& writer, const T& object);
};

// Tests just that JsonMembers can be called without arguments; this selects the object overloads
// over the plain value ones.
template <class T>
concept JsonObject = requires
{
    T::JsonMembers();
};

QString FormatDateTime(const DateTime& value);
DateTime ParseDateTime(const nlohmann::json& value);

inline void WriteValue(JsonWriter& writer, const std::optional<QString>& value)
{
    writer.String(value);
}
inline void WriteValue(JsonWriter& writer, bool value)
{
    writer.Bool(value);
}
inline void WriteValue(JsonWriter& writer, std::int32_t value)
{
    writer.Int(value);
}
inline void WriteValue(JsonWriter& writer, std::int64_t value)
{
    writer.Int(value);
}
inline void WriteValue(JsonWriter& writer, const DateTime& value)
{
    writer.String(FormatDateTime(value));
}
inline void WriteValue(JsonWriter& writer, const std::optional<DateTime>& value)
{
    if (value)
        WriteValue(writer, *value);
    else
        writer.Null();
}
// Writes each key even when its value is null, in table order.
template <JsonObject T>
void WriteObject(JsonWriter& writer, const T& object)
{
    writer.BeginObject();
    for (const Member<T>& member : T::JsonMembers()) {
        writer.Key(member.key);
        member.write(writer, object);
    }
    writer.EndObject();
}
template <JsonObject T>
void WriteValue(JsonWriter& writer, const std::optional<T>& value)
{
    if (value)
        WriteObject(writer, *value);
    else
        writer.Null();
}
template <class T>
void WriteValue(JsonWriter& writer, const std::optional<std::vector<T>>& value)
{
    if (!value) {
        writer.Null();
        return;
    }
    writer.BeginArray();
    for (const T& element : *value) {
        // Objects in a list are not wrapped in an optional, so the WriteValue template for
        // optional objects cannot deduce them; they go straight to WriteObject.
        if constexpr (JsonObject<T>)
            WriteObject(writer, element);
        else
            WriteValue(writer, element);
    }
    writer.EndArray();
}

inline void ReadValue(const nlohmann::json& value, std::optional<QString>& target)
{
    target = Json::ReadString(value);
}
inline void ReadValue(const nlohmann::json& value, bool& target)
{
    target = Json::ReadBoolLiteral(value);
}
inline void ReadValue(const nlohmann::json& value, std::int32_t& target)
{
    target = Json::ReadInt32(value);
}
inline void ReadValue(const nlohmann::json& value, std::int64_t& target)
{
    target = Json::ReadInt64(value);
}
inline void ReadValue(const nlohmann::json& value, DateTime& target)
{
    target = ParseDateTime(value);
}
inline void ReadValue(const nlohmann::json& value, std::optional<DateTime>& target)
{
    if (value.is_null())
        target.reset();
    else
        target = ParseDateTime(value);
}
[[noreturn]] void FailKind(const char* expected, const nlohmann::json& value);
bool KeysMatch(std::string_view declared, std::string_view key);

// Fields whose key is absent keep the value they had, and a throw midway leaves the target partly
// filled.
template <JsonObject T>
void ReadObject(const nlohmann::json& value, T& target)
{
    if (!value.is_object())
        FailKind("StartObject", value);
    const auto& members = T::JsonMembers();
    // The object is a map sorted by key, so if two spellings match one member the later in byte
    // order wins: of "ID" and "id", the value of "id" stays.
    for (const auto& [key, item] : value.template get_ref<const nlohmann::json::object_t&>()) {
        for (const Member<T>& member : members) {
            if (KeysMatch(member.key, key)) {
                member.read(target, item);
                break;
            }
        }
    }
}
template <JsonObject T>
void ReadValue(const nlohmann::json& value, std::optional<T>& target)
{
    if (value.is_null()) {
        target.reset();
        return;
    }
    // Reads into a fresh object, so nothing of the old value is merged in and a throw leaves the
    // target untouched.
    T object;
    ReadObject(value, object);
    target = std::move(object);
}
template <class T>
void ReadValue(const nlohmann::json& value, std::optional<std::vector<T>>& target)
{
    if (value.is_null()) {
        target.reset();
        return;
    }
    if (!value.is_array())
        FailKind("StartArray", value);
    std::vector<T> list;
    list.reserve(value.size());
    for (const auto& element : value) {
        T item{};
        // A null element in a list of objects fails here, since ReadObject accepts nothing but an
        // object.
        if constexpr (JsonObject<T>)
            ReadObject(element, item);
        else
            ReadValue(element, item);
        list.push_back(std::move(item));
    }
    target = std::move(list);
}

namespace detail {
// Declared without a body because it is used only inside decltype, to get the class from a pointer
// to member.
template <class C, class V>
C ClassOf(V C::*);
}

// One member: its JSON key and the field it fills.
template <auto Field>
Member<decltype(detail::ClassOf(Field))> Bind(std::string_view key)
{
    using T = decltype(detail::ClassOf(Field));
    // Field is a template argument, so the lambdas capture nothing and convert to the plain
    // function pointers of Member. Overloads for a new standard or built-in field type must be
    // declared above this point, or the calls here will not find them.
    return Member<T>{key, [](T& object, const nlohmann::json& value) { ReadValue(value, object.*Field); },
                     [](JsonWriter& writer, const T& object) { WriteValue(writer, object.*Field); }};
}

template <JsonObject T>
std::string Serialize(const T& object)
{
    std::string out;
    JsonWriter writer(out, JsonEscaping::AsciiSafe);
    WriteObject(writer, object);
    return out;
}

// The literal null gives nothing; throws JsonError for text of another shape.
template <JsonObject T>
std::optional<T> Deserialize(std::string_view text)
{
    const nlohmann::json parsed = Json::Parse(text);
    if (parsed.is_null())
        return std::nullopt;
    // Needs a default constructor; fields the text does not mention keep their initial values.
    T object;
    ReadObject(parsed, object);
    return object;
}

} // namespace vellora::WebApiJson
