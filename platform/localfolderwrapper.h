#pragma once

#include "contracts/istoragefolderwrapper.h"

#include <QString>

namespace vellora {

// The folder wrapper of the desktop: a folder in the file system, reached by its absolute path.
class LocalFolderWrapper : public IStorageFolderWrapper
{
public:
    explicit LocalFolderWrapper(const QString& path);

    QString FullPath() const override;

    QCoro::Task<bool> FileExists(QString name) override;
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetFolder(QString name) override;
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> GetFileAsync(QString name) override;
    QCoro::Task<std::vector<std::unique_ptr<IStorageFileWrapper>>> GetFilesAsync(QString filter) override;
    QCoro::Task<std::vector<std::unique_ptr<IStorageFolderWrapper>>> GetFoldersAsync() override;
    QCoro::Task<QString> HandlePossibleCollision(QString name, CreationCollisionOption option) override;
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
    CreateFileAsync(QString name, CreationCollisionOption option) override;
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> CreateFolderAsync(QString name) override;
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> WriteTextAsync(QString name, QString text) override;
    QCoro::Task<std::unique_ptr<QIODevice>> ZipToStream() override;
    QCoro::Task<void> DeleteAsync() override;

    // The names of the folder's files ending with the filter, in the order the file system lists
    // them. Leading asterisks of the filter are dropped; an empty filter takes every file.
    static QStringList FileNamesMatching(const QString& folder, const QString& filter);
    // The name to create under the option, as HandlePossibleCollision (without awaiting).
    static QString ResolveCollision(const QString& folder, const QString& name,
                                    CreationCollisionOption option);

private:
    QString m_path;
};

} // namespace vellora
