/*
 * Turns command events into JSON text and back by way of one contract per event type. Lookup
 * tables find the contract by C++ type when writing, or by full name when a stored name has to be
 * resolved. The caller passes the contract it found to Deserialize, which checks the shape of the
 * text before the contract builds the event.
 */
#include "contracts/serializationjsoncontext.h"

#include "common/jsonreader.h"
#include "contracts/eventjson.h"

#include <nlohmann/json.hpp>

#include <QHash>

#include <array>
#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace vellora {

namespace detail {
// Generated from the event list (v1.cpp).
extern const std::array<EventContract, 115> V1EventContracts;
} // namespace detail

using namespace Qt::StringLiterals;

namespace {

// The base event has no data, so its JSON is an empty object and any two of them count as equal.
void WriteCommandEvent(JsonWriter& writer, const CommandEvent&)
{
    writer.BeginObject();
    writer.EndObject();
}

std::unique_ptr<CommandEvent> ReadCommandEvent(const nlohmann::json&)
{
    return std::make_unique<CommandEvent>();
}

bool SameCommandEvent(const CommandEvent&, const CommandEvent&)
{
    return true;
}

const EventContract CommandEventContract{
    "CommandEvent"_L1,     SerializationJsonContext::CommandEventFullName,
    &typeid(CommandEvent), {},
    &WriteCommandEvent,    &ReadCommandEvent,
    &SameCommandEvent};

struct Lookup
{
    std::unordered_map<std::type_index, const EventContract*> byType;
    QHash<QString, const EventContract*> byFullName;
};

const Lookup& Tables()
{
    // Built once, read-only afterwards; safe to read from any thread.
    static const Lookup lookup = [] {
        Lookup tables;
        // The tables keep pointers into the event array, which lives as long as the program. If a
        // type occurred twice, emplace would keep the first contract; for a repeated name, insert
        // would keep the last.
        for (const EventContract& contract : detail::V1EventContracts) {
            tables.byType.emplace(std::type_index(*contract.Type), &contract);
            tables.byFullName.insert(QString(contract.FullName), &contract);
        }
        // Added by type only, so FindByFullName does not get the base event from this entry.
        tables.byType.emplace(std::type_index(typeid(CommandEvent)), &CommandEventContract);
        return tables;
    }();
    return lookup;
}

QString DemangledName(const std::type_info& type)
{
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString text = QString::fromUtf8(status == 0 && name ? name : type.name());
    // The demangler allocates its result with malloc, so it must be released with free; on failure
    // the pointer is null, which free accepts.
    std::free(name);
    return text;
}

} // namespace

std::span<const EventContract> SerializationJsonContext::Events()
{
    return detail::V1EventContracts;
}

const EventContract& SerializationJsonContext::CommandEventContract()
{
    // The qualification is needed: unqualified, the name would mean this method instead of the
    // constant.
    return vellora::CommandEventContract;
}

const EventContract* SerializationJsonContext::GetTypeInfo(const std::type_info& type)
{
    const auto& byType = Tables().byType;
    const auto it = byType.find(std::type_index(type));
    return it == byType.end() ? nullptr : it->second;
}

const EventContract* SerializationJsonContext::FindByFullName(QStringView fullName)
{
    const auto& byFullName = Tables().byFullName;
    const auto it = byFullName.constFind(fullName.toString());
    return it == byFullName.cend() ? nullptr : it.value();
}

QString SerializationJsonContext::FullTypeName(const CommandEvent& event)
{
    // The type is that of the actual object, not of the reference. A type without a contract still
    // gets a readable name from its C++ type.
    if (const EventContract* contract = GetTypeInfo(typeid(event)))
        return QString(contract->FullName);
    return DemangledName(typeid(event));
}

QString SerializationJsonContext::Serialize(const CommandEvent* event)
{
    if (!event)
        return u"null"_s;
    // An event type without a contract is written by the base contract, so its text is "{}" and
    // its own members are left out.
    const EventContract* contract = GetTypeInfo(typeid(*event));
    std::string text;
    JsonWriter writer(text, JsonEscaping::AsciiSafe);
    (contract ? contract : &vellora::CommandEventContract)->Write(writer, *event);
    // The escaping leaves nothing but printable ASCII.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::unique_ptr<CommandEvent> SerializationJsonContext::Deserialize(QStringView text,
                                                                    const EventContract& contract)
{
    const nlohmann::json value = EventJson::Parse(text);
    // Mirrors Serialize, which writes a null event as "null"; callers must expect a null pointer
    // without an exception.
    if (value.is_null())
        return nullptr;
    // Contracts read from objects only: "{}" is passed on, while "[1]" ends in a JsonError naming
    // the event and the token found.
    if (!value.is_object())
        throw JsonError(u"The JSON value could not be read as %1: expected StartObject, got %2."_s.arg(
            contract.Name, Json::TokenName(value)));
    return contract.Read(value);
}

} // namespace vellora
