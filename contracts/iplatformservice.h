#pragma once

#include <qcoro/qcorotask.h>

namespace vellora {

// A start-up hook of other platforms; does nothing on the desktop.
class IPlatformSpecificService
{
public:
    virtual ~IPlatformSpecificService() = default;

    virtual QCoro::Task<void> AndroidOpenFile() = 0;
};

} // namespace vellora
