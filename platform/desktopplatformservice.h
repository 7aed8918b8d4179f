#pragma once

#include "contracts/iplatformservice.h"

namespace vellora {

// The start-up hook of other platforms; nothing to do on the desktop.
class DesktopPlatformService : public IPlatformSpecificService
{
public:
    QCoro::Task<void> AndroidOpenFile() override;
};

} // namespace vellora
