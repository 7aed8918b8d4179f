#pragma once

#include "contracts/creationcollisionoption.h"
#include "contracts/istoragefilewrapper.h"
#include "contracts/istoragefolderwrapper.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace vellora {

// The user-visible folder that backups are written to. Callers test the storage service for this
// contract and skip the downloads location when it is missing.
class IDownloadFolder
{
public:
    virtual ~IDownloadFolder() = default;

    virtual QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetDownloadsFolder(QString folderName) = 0;
    // A file wrapper for the name in the named sub-folder of the downloads folder, or null for an
    // empty folder name. The file itself comes into being when it is first written.
    virtual QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
    CreateFileInDownloads(QString folderName, QString fileName, CreationCollisionOption option) = 0;
};

} // namespace vellora
