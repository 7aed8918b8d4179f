#pragma once

#include "common/cancellation.h"
#include "common/datetime.h"
#include "contracts/cloudfile.h"
#include "contracts/istorageservice.h"
#include "contracts/webauthenticationresponse.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace vellora {

// A WebDAV server. Folder paths are relative to the server address of the setting WebDavServerUrl;
// a file's identifier is its absolute address.
class IWebDavService
{
public:
    virtual ~IWebDavService() = default;

    // Checks the folder of the address with the credentials; a failure's message says, in the
    // program's language, what is wrong (the user name or password, the folder, the address, the
    // connection or the certificate).
    virtual QCoro::Task<WebDavLoginResult>
    PerformWebDavLogin(QString serverUrl, QString userName, QString password, bool acceptAnyCertificate) = 0;
    // Creates the folder path when missing; answers its address.
    virtual QCoro::Task<QString> CreateFolder(QString path) = 0;
    virtual QCoro::Task<bool> ExistsAsync(QString path) = 0;
    // The newest file of the folder whose name has the prefix and the extension, or none.
    virtual QCoro::Task<std::optional<CloudFile>> GetNewestFile(QString folderPath, QString extension,
                                                                QString prefix) = 0;
    // The file of that name when it changed after the time, else none.
    virtual QCoro::Task<std::optional<CloudFile>> HasNewerFile(QString fileName, QString folderPath,
                                                               DateTime time) = 0;
    // Stores the file under the name in the folder (an address of CreateFolder); true when done.
    virtual QCoro::Task<bool> UploadFile(QString fileName, IStorageFileWrapper& file, QString folder) = 0;
    // Downloads the file into the local folder under the name. listedSize is the size the folder's
    // listing gave (0: none); a server that sends more is stopped there, as one that sends more than
    // any sync file can be, and the download fails.
    virtual QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
    DownloadFile(StorageFolderKind folderKind, QString folderPath, QString fileAddress, QString fileName,
                 std::int64_t listedSize, CancellationToken cancel) = 0;
};

} // namespace vellora
