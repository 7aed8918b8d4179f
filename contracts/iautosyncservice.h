#pragma once

#include <qcoro/qcorotask.h>

namespace vellora {

// The automatic synchronisation: uploads changed data some time after the last change.
class IAutoSyncService
{
public:
    virtual ~IAutoSyncService() = default;

    // When automatic sync is on: checks for newer online data, then uploads now.
    virtual QCoro::Task<void> ForceAutoSync() = 0;
};

} // namespace vellora
