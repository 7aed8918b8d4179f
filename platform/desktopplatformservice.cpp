/*
 * Completes at once, so a caller that awaits it goes on.
 */
#include "desktopplatformservice.h"

namespace vellora {

QCoro::Task<void> DesktopPlatformService::AndroidOpenFile()
{
    co_return;
}

} // namespace vellora
