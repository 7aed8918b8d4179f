#pragma once

namespace vellora {

// A service class without state and without operations; kept so the composition root can
// register it under its name.
class ApplicationStateService
{};

} // namespace vellora
