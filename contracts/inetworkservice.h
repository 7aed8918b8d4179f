#pragma once

namespace vellora {

// Tells whether the internet is reachable.
class INetworkService
{
public:
    virtual ~INetworkService() = default;

    virtual bool IsNetworkAvailable() = 0;
};

} // namespace vellora
