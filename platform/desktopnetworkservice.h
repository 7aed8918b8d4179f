#pragma once

#include "contracts/inetworkservice.h"

#include <QNetworkInformation>

namespace vellora {

// Tells whether the internet is reachable, from the system's network information.
class DesktopNetworkService : public INetworkService
{
public:
    bool IsNetworkAvailable() override;
    bool IsLocalNetworkAvailable() override;

    // Online only counts as available. When the system cannot tell (no network information
    // backend, as in containers), the network is taken as available, so a sync is tried and
    // fails with a real network error instead of never being tried.
    static bool IsAvailable(QNetworkInformation::Reachability reachability);
};

} // namespace vellora
