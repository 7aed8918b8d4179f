#pragma once

#include "contracts/cloudfile.h"
#include "contracts/iclouddriveservice.h"
#include "contracts/isyncstate.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <vector>

namespace vellora {

// Moves sync files between this device and the chosen cloud drive or WebDAV server.
class ISyncService
{
public:
    virtual ~ISyncService() = default;

    // OneDrive, Google Drive (whole drive), Google Drive (application data), WebDAV; the same list
    // on every call.
    virtual const std::vector<ICloudDriveService*>& GetCloudProviders() = 0;
    // The provider the setting CloudProvider names.
    virtual ICloudDriveService& GetSelectedCloudProvider() = 0;

    virtual QCoro::Task<void> Login(ICloudDriveService& provider, LoginCause cause) = 0;
    // Checks the sign-in, signing in when needed; true when signed in afterwards.
    virtual QCoro::Task<bool> LoadSignInState(ICloudDriveService& provider, LoginCause cause) = 0;
    virtual void SignOut() = 0;

    virtual QCoro::Task<std::vector<CloudFile>> GetCloudFiles() = 0;
    virtual QCoro::Task<bool> DeleteCloudFile(CloudFile file) = 0;
    virtual QCoro::Task<void> DownloadCloudFile(QString fileId, QString fileName) = 0;
    virtual QCoro::Task<void> CheckForNewerOnlineBackup() = 0;
    // Asks the running transfers to stop.
    virtual void CancelSync() = 0;

    // Writes a sync file and uploads it; true when it ran through without error.
    virtual QCoro::Task<bool> Upload(ICloudDriveService& provider, bool interactive) = 0;
    // Downloads the newest sync file and hands it to the restore; true when it was handed over.
    virtual QCoro::Task<bool> Download(ICloudDriveService& provider, bool interactive, bool confirm) = 0;
};

} // namespace vellora
