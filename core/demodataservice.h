#pragma once

#include "contracts/idemodataservice.h"

namespace vellora {

// The one instance registered for IDemoDataService; see there.
class DemoDataService final : public IDemoDataService
{};

} // namespace vellora
