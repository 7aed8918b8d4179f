#pragma once

#include "contracts/ieventcreatorservice.h"

#include <QString>

namespace vellora {

class EventCreatorService : public IEventCreatorService
{
public:
    Event CreateEvent(const CommandEvent& event) const override;
    Event CreateCarryingEvent(std::shared_ptr<const CommandEvent> event) const override;
    bool IsEvent(const Event& record, std::unique_ptr<CommandEvent>& event) const override;
    // The event the record carries, while its type and content are still those it was written
    // into; nullptr otherwise, and the record is to be read through IsEvent.
    static const CommandEvent* CarriedEvent(const Event& record);

    // The MD5 hash over guid, type, content and createdAt joined without separator, the date in
    // the current locale's short date and long time format (no fraction, no zone). The same
    // instant hashes differently under another locale; records never leave the process, so only
    // the one running program compares them.
    static QString GetHash(const Event& record);
};

} // namespace vellora
