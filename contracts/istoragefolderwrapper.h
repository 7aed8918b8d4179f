#pragma once

#include "contracts/creationcollisionoption.h"
#include "contracts/istoragefilewrapper.h"

#include <QIODevice>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace vellora {

// The one view of a folder: look-ups, listings, file creation under a collision rule, one-step
// text files, ZIP packing of its files and deletion with all content.
class IStorageFolderWrapper
{
public:
    virtual ~IStorageFolderWrapper() = default;

    // The folder's path with forward slashes, ending with a slash.
    virtual QString FullPath() const = 0;

    // True when a file or subfolder of exactly that name is in the folder.
    virtual QCoro::Task<bool> FileExists(QString name) = 0;
    // The subfolder of exactly that name; fails with FileNotFoundError when there is none.
    virtual QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetFolder(QString name) = 0;
    // The file of exactly that name, or null.
    virtual QCoro::Task<std::unique_ptr<IStorageFileWrapper>> GetFileAsync(QString name) = 0;
    // The files whose names end with the filter (leading asterisks dropped; empty for all).
    virtual QCoro::Task<std::vector<std::unique_ptr<IStorageFileWrapper>>> GetFilesAsync(QString filter) = 0;
    virtual QCoro::Task<std::vector<std::unique_ptr<IStorageFolderWrapper>>> GetFoldersAsync() = 0;

    // The name to create under the option: a taken name becomes "stem (n).ext" for
    // GenerateUniqueName and fails with IoError "File already exists" for FailIfExists.
    virtual QCoro::Task<QString> HandlePossibleCollision(QString name, CreationCollisionOption option) = 0;
    virtual QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
    CreateFileAsync(QString name, CreationCollisionOption option) = 0;
    // The subfolder, created or the existing one unchanged.
    virtual QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> CreateFolderAsync(QString name) = 0;
    // Writes the text (UTF-8, no byte-order mark) into the named file, replacing it whole.
    virtual QCoro::Task<std::unique_ptr<IStorageFileWrapper>> WriteTextAsync(QString name, QString text) = 0;
    // A ZIP archive of the folder's files (not its subfolders), each entry named by the bare file
    // name and deflated; an in-memory stream positioned at 0, owned by the caller.
    virtual QCoro::Task<std::unique_ptr<QIODevice>> ZipToStream() = 0;
    // Deletes the folder with everything in it.
    virtual QCoro::Task<void> DeleteAsync() = 0;
};

} // namespace vellora
