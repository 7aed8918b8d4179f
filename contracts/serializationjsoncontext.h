#pragma once

#include "contracts/commandevent.h"

#include "common/jsonwriter.h"

#include <nlohmann/json_fwd.hpp>

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <memory>
#include <span>
#include <typeinfo>

namespace vellora {

// One field of a change event as its JSON form sees it.
struct EventFieldInfo
{
    QLatin1StringView Key;  // the field's name, which is also its JSON key
    QLatin1StringView Kind; // the value kind as the event list names it ("int", "DateTime?", ...)
    int Parameter;          // position in the constructor; -1 for a field set after construction
    bool HasDefault;        // whether that parameter declares a default
};

// What the event creator needs of one event type: its names, fields, writer and reader.
struct EventContract
{
    QLatin1StringView Name;     // "CourseAdded"
    QLatin1StringView FullName; // "Orvanta.Vellora.ServiceInterfaces.V1+CourseAdded"
    const std::type_info* Type;
    std::span<const EventFieldInfo> Fields;
    void (*Write)(JsonWriter& writer, const CommandEvent& event);
    // Reads a JSON object through the event's constructor; keys the event does not have are skipped.
    std::unique_ptr<CommandEvent> (*Read)(const nlohmann::json& object);
    // Whether two events of this type hold equal values in every field.
    bool (*SameFields)(const CommandEvent& left, const CommandEvent& right);
};

// The closed registry of the change events and their JSON form: compact, keys as declared, every
// key written (null included), strings escaped to printable ASCII. Nothing is looked up by
// reflection; the contracts are generated from the one list of events.
class SerializationJsonContext
{
public:
    static constexpr QLatin1StringView CommandEventFullName{"Orvanta.Vellora.ServiceInterfaces.CommandEvent"};

    // The 115 event types, in declaration order.
    static std::span<const EventContract> Events();
    // The contract of the base type: no fields, written "{}", reads any object.
    static const EventContract& CommandEventContract();
    // The contract of exactly this type (not of a base), or nullptr.
    static const EventContract* GetTypeInfo(const std::type_info& type);
    // Exact, case-sensitive look-up of a full type name among the 115 events, or nullptr.
    static const EventContract* FindByFullName(QStringView fullName);
    // The full name of the event's own type; a type outside the registry gets its C++ name.
    static QString FullTypeName(const CommandEvent& event);

    // The JSON text of the event, written by the contract of its exact type, or by that of
    // CommandEvent ("{}") for any other type. A missing event is written "null". Throws
    // ArgumentError for a floating-point field that is not finite.
    static QString Serialize(const CommandEvent* event);
    static QString Serialize(const CommandEvent& event) { return Serialize(&event); }
    // Reads the text as an event of the contract's type; nullptr for the JSON literal null.
    // Throws JsonError for anything but one well-formed JSON object of the right shape.
    static std::unique_ptr<CommandEvent> Deserialize(QStringView text, const EventContract& contract);
};

} // namespace vellora
