#pragma once

namespace vellora {

// A timer service that has nothing to do on this desktop; kept so that callers can resolve it.
class ITimerService
{
public:
    virtual ~ITimerService() = default;
};

} // namespace vellora
