#pragma once

#include <qcoro/qcorotask.h>

namespace vellora {

// The automatic synchronisation: uploads changed data some time after the last change.
class IAutoSyncService
{
public:
    virtual ~IAutoSyncService() = default;

    // Starts the automatic sync when it is switched on and the user is signed in.
    virtual QCoro::Task<void> Activate() = 0;
    // Switches the automatic sync off.
    virtual void Deactivate() = 0;
    // When automatic sync is on: checks for newer online data, then uploads now.
    virtual QCoro::Task<void> ForceAutoSync() = 0;
    // Before the window closes: uploads pending changes, or waits for a running sync.
    virtual QCoro::Task<void> EnsureAutoSyncUploadOnClose(bool ignoreQuietPeriod) = 0;
    // Once at start: tells the user when automatic sync is on and changes are still not uploaded,
    // which the upload at the last close would have done.
    virtual void TellUploadMissedAtClose() = 0;
};

} // namespace vellora
