/*
 * Turns Qt's reachability value into two yes-or-no answers. Both queries load the default backend
 * when no instance exists yet, and both answer true when none can be loaded.
 */
#include "desktopnetworkservice.h"

namespace vellora {

bool DesktopNetworkService::IsAvailable(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Unknown:
        return true;
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        return false;
    }
    return false;
}

bool DesktopNetworkService::IsNetworkAvailable()
{
    if (QNetworkInformation::instance() == nullptr && !QNetworkInformation::loadDefaultBackend()) {
        return IsAvailable(QNetworkInformation::Reachability::Unknown);
    }
    return IsAvailable(QNetworkInformation::instance()->reachability());
}

bool DesktopNetworkService::IsLocalNetworkAvailable()
{
    if (QNetworkInformation::instance() == nullptr && !QNetworkInformation::loadDefaultBackend()) {
        return true;
    }
    // Looser than the internet check: Local and Site count as available here, and only
    // Disconnected says no.
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

} // namespace vellora
