#pragma once

#include "contracts/commandevent.h"

#include "models/event.h"

#include <memory>

namespace vellora {

// Wraps a change event into the hashed Event record that carries it to its application, and
// turns such a record back into the typed event.
class IEventCreatorService
{
public:
    virtual ~IEventCreatorService() = default;

    // A new record: the event's full type name, its JSON text, a new GUID, the current UTC time
    // and the hash over those four. Throws ArgumentError for an event that has no JSON form (a
    // floating-point field that is not finite); no record is made then.
    virtual Event CreateEvent(const CommandEvent& event) const = 0;
    // The same record, carrying the event beside its JSON text (Event::source) when reading that
    // text back gives exactly this event: bulk writes make thousands of records whose text the
    // store would otherwise parse again only to get the event it was made from.
    virtual Event CreateCarryingEvent(std::shared_ptr<const CommandEvent> event) const = 0;

    // Reads the record's content as an event of the record's type. False, with event empty, when
    // the type is none of the change events or the content is the JSON literal null. Throws
    // JsonError for content that is not the JSON form of that type; callers must not take that
    // for an event that may be skipped.
    virtual bool IsEvent(const Event& record, std::unique_ptr<CommandEvent>& event) const = 0;
};

} // namespace vellora
