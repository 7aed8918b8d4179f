#pragma once

#include "common/cancellation.h"
#include "common/datetime.h"
#include "contracts/cloudfile.h"
#include "contracts/icloudprovider.h"
#include "contracts/istorageservice.h"
#include "contracts/transferprogresschangedeventargs.h"
#include "contracts/webauthenticationresponse.h"

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vellora {

// A drive that can hold sync files. Folders are described by their JSON element, whose "id" is the
// folder's identifier. A drive that cannot serve a member fails it with NotSupportedError.
class ICloudDriveService : public ICloudProvider
{
public:
    using ProgressHandler = std::function<void(const TransferProgressChangedEventArgs&)>;

    // Progress of downloads and uploads; handlers may be called on any thread.
    virtual void AddDownloadProgressHandler(ProgressHandler handler) = 0;
    virtual void AddUploadProgressHandler(ProgressHandler handler) = 0;

    // The folder at the path (levels joined by "/"), creating every missing level; none when it cannot.
    virtual QCoro::Task<std::optional<QJsonObject>> CreateFolder(QString path) = 0;
    // Stores the file under the name in the folder, replacing one of the same name; the stored
    // file's identifier, empty when the drive did not confirm it.
    virtual QCoro::Task<QString> UploadFile(QString fileName, IStorageFileWrapper& file, QString folderId,
                                            CancellationToken cancel) = 0;
    // Copies the drive file into a new file of that name in the local folder of the kind.
    virtual QCoro::Task<std::unique_ptr<IStorageFileWrapper>> DownloadFile(StorageFolderKind folderKind,
                                                                           QString fileId, QString fileName,
                                                                           CancellationToken cancel) = 0;
    // The folder at the path, or none when it does not exist; creates nothing.
    virtual QCoro::Task<std::optional<QJsonObject>> GetFolder(QString path) = 0;
    // The newest matching file when it changed more than 10 seconds after the time, else none.
    virtual QCoro::Task<std::optional<CloudFile>>
    CheckIfNewestFileIsOlderThan(QString folderId, QString extension, QString prefix, DateTime time) = 0;
    // The first of GetFiles, or none.
    virtual QCoro::Task<std::optional<CloudFile>> GetNewestFile(QString folderId, QString extension,
                                                                QString prefix) = 0;
    // Turns a sign-in redirect that came through the program's activation into a response.
    virtual WebAuthenticationResponse ContinueLogin(const QString& redirectUri, const QString& state,
                                                    const QString& codeVerifier) = 0;
    virtual QCoro::Task<std::uint64_t> GetQuotaBytesLeft() = 0;
    virtual QCoro::Task<QString> GetUserName() = 0;
    virtual QCoro::Task<void> DeleteFile(QString fileId) = 0;
    // The files of the folder ending with the extension and starting with the prefix (an empty
    // prefix matches every name), newest first.
    virtual QCoro::Task<std::vector<CloudFile>> GetFiles(QString folderId, QString extension,
                                                         QString prefix) = 0;
};

// The keys under which the drives of the two account kinds are registered; they add no member.
class IMicrosoftLiveService : public ICloudDriveService
{};
class IGoogleDriveService : public ICloudDriveService
{};
class IGoogleDriveServicev3 : public IGoogleDriveService
{};

} // namespace vellora
