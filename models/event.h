#pragma once

#include "model.h"

namespace vellora {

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

    // "Event: <full type name> <type> <content>".
    QString ToString() const;
};

} // namespace vellora
