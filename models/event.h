#pragma once

#include "model.h"

#include <memory>

namespace vellora {

class CommandEvent;

// The record form of one change event as the event creator builds it; held in memory only.
class Event : public Model
{
    VELLORA_RECORD(Event)
public:
    // A new GUID, 36 characters, hyphenated, lower case.
    std::optional<QString> guid;
    // The full name of the change event's type.
    std::optional<QString> type;
    // The change event as JSON text.
    std::optional<QString> content;
    // UTC.
    DateTime createdAt;
    // The digest over guid, type, content and createdAt.
    std::optional<QString> hash;
    // Set by nothing; kept for the table's shape.
    std::optional<QString> parentHash;

    // The change event the content was written from, with the type and content it was written
    // into, so that the store applies it without reading its own JSON back; set by the event
    // creator only where that reading gives exactly this event. No field of the record: records
    // of equal fields are equal, whatever they carry.
    struct Source
    {
        std::shared_ptr<const CommandEvent> event;
        QString type;
        QString content;
        bool operator==(const Source&) const { return true; }
    };
    Source source;

    // "Event: <full type name> <type> <content>".
    QString ToString() const;
};

} // namespace vellora
