#pragma once

#include "contracts/archiveentry.h"
#include "contracts/istoragefilewrapper.h"
#include "contracts/istoragefolderwrapper.h"

#include <QIODevice>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace vellora {

// The kind passed to IStorageService::GetFolder; stored as a number.
enum class StorageFolderKind
{
    Local = 0,
    Temporary = 1,
};

// The program's well-known folders, wrappers for paths, and stream copies with progress.
class IStorageService
{
public:
    virtual ~IStorageService() = default;

    // The folder of the database and the saved pictures; persists between runs.
    virtual QString GetLocalFolderPath() = 0;
    // The folder of logs and the working folders of sync and restore; survives a restart.
    virtual QString GetTemporaryFolderPath() = 0;

    virtual QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetLocalFolder() = 0;
    virtual QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetTemporaryFolder() = 0;
    virtual QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetCacheFolder() = 0;
    // Local or Temporary; any other kind yields null without error.
    virtual QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetFolder(StorageFolderKind kind) = 0;
    // Creates the folder with its parents when missing; a relative path fails with UriFormatError.
    virtual QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetFolderFromPathAsync(QString path) = 0;
    // The file at the absolute path, or null when there is no file; creates nothing.
    virtual QCoro::Task<std::unique_ptr<IStorageFileWrapper>> GetFileFromPathAsync(QString path) = 0;
    // Copies the source to the destination in chunks of 1024 bytes and reports the running total
    // before each chunk is written. Neither stream is rewound or closed.
    virtual QCoro::Task<void> CopyStream(QIODevice& source, QIODevice& destination,
                                         std::function<void(qint64)> progress) = 0;
    // A ZIP archive of the entries in their order, each deflated; made off the calling thread.
    virtual QCoro::Task<QByteArray> ZipAsync(std::vector<ArchiveEntry> entries) = 0;
};

} // namespace vellora
