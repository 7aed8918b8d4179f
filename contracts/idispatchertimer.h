#pragma once

#include <chrono>
#include <functional>

namespace vellora {

// A repeating timer on the GUI thread; its ticks run there.
class IDispatcherTimer
{
public:
    virtual ~IDispatcherTimer() = default;

    // (Re)starts the timer; a running one starts over with the new interval and work.
    virtual void Start(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
};

} // namespace vellora
