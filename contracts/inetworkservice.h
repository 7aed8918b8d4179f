#pragma once

namespace vellora {

// Tells whether the internet is reachable.
class INetworkService
{
public:
    virtual ~INetworkService() = default;

    virtual bool IsNetworkAvailable() = 0;
    // Whether a server of the local network may be reachable (a WebDAV server at home or at
    // school), also without a way to the internet.
    virtual bool IsLocalNetworkAvailable() { return IsNetworkAvailable(); }
};

} // namespace vellora
