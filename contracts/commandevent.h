#pragma once

namespace vellora {

// The common base of every change event. It carries nothing itself; code that handles any event
// holds it as a CommandEvent and tells the event types apart by their exact type.
class CommandEvent
{
public:
    CommandEvent() = default;
    virtual ~CommandEvent() = default;

protected:
    CommandEvent(const CommandEvent&) = default;
    CommandEvent& operator=(const CommandEvent&) = default;
    CommandEvent(CommandEvent&&) = default;
    CommandEvent& operator=(CommandEvent&&) = default;
};

} // namespace vellora
