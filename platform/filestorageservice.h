#pragma once

#include "contracts/idownloadfolder.h"
#include "contracts/istorageservice.h"

namespace vellora {

// The storage service over the file system, with the desktop's known folders.
class FileStorageService : public IStorageService, public IDownloadFolder
{
public:
    QString GetLocalFolderPath() override;
    QString GetTemporaryFolderPath() override;
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetLocalFolder() override;
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetTemporaryFolder() override;
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetCacheFolder() override;
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetFolder(StorageFolderKind kind) override;
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetFolderFromPathAsync(QString path) override;
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> GetFileFromPathAsync(QString path) override;
    QCoro::Task<void> CopyStream(QIODevice& source, QIODevice& destination,
                                 std::function<void(qint64)> progress) override;
    QCoro::Task<QByteArray> ZipAsync(std::vector<ArchiveEntry> entries) override;

    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetDownloadsFolder(QString folderName) override;
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
    CreateFileInDownloads(QString folderName, QString fileName, CreationCollisionOption option) override;

    // The file name to use in the downloads folder under the option.
    static QString CreateUniqueFilenameInDownloads(const QString& fileName, CreationCollisionOption option,
                                                   const QString& folderPath);
    // A free file name for the wanted full path: its name, or "stem (n).ext".
    static QString GetUniqueFilename(const QString& fullPath);

protected:
    virtual QString GetCacheFolderPath();
    // One of the program's own folders, created (or made) readable by this user alone.
    static QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetPrivateFolder(QString path);
    virtual QString GetFolderPathInDownloads(const QString& folderName);
};

} // namespace vellora
