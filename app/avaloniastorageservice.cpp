/*
 * Gives access to files and folders by path and copies streams. Paths pass through
 * AbsoluteLocalPath, which accepts absolute local paths and "file:" addresses, before a folder is
 * created or a file looked up. The named folders are unknown on this platform, so asking for them
 * raises NotImplementedError. File system work goes to RunBlocking in lambdas that own their
 * arguments, while CopyStream loops directly over the two devices.
 */
#include "avaloniastorageservice.h"

#include "avaloniastoragefilewrapper.h"
#include "avaloniastoragefolderwrapper.h"
#include "common/runblocking.h"
#include "filenames.h"
#include "winstoragefilewrapper.h"

#include "common/error.h"
#include "contracts/platformerrors.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// A local path from a path or a "file:" address; anything relative is refused before anything
// is created.
QString AbsoluteLocalPath(const QString& path)
{
    QString local = path;
    if (path.startsWith(u"file:"_s)) {
        const QUrl url(path);
        // An address that names no file of this computer, such as one of a web scheme, cannot be
        // turned into a path.
        if (!url.isValid() || !url.isLocalFile()) {
            throw UriFormatError(u"Invalid URI: The format of the URI could not be determined."_s);
        }
        local = url.toLocalFile();
    }
    if (local.isEmpty() || !QDir::isAbsolutePath(local)) {
        throw UriFormatError(u"Invalid URI: The format of the URI could not be determined."_s);
    }
    // Brings equal paths to one form: /data/a/../b/ becomes /data/b.
    return QDir::cleanPath(local);
}

} // namespace

QString AvaloniaStorageService::GetLocalFolderPath()
{
    throw NotImplementedError(u"The local folder is not known on this platform."_s);
}

QString AvaloniaStorageService::GetTemporaryFolderPath()
{
    throw NotImplementedError(u"The temporary folder is not known on this platform."_s);
}

QString AvaloniaStorageService::GetCacheFolderPath()
{
    // The cache has no folder of its own and shares the temporary one, including its error.
    return GetTemporaryFolderPath();
}

QString AvaloniaStorageService::GetFolderPathInDownloads(const QString&)
{
    throw NotImplementedError(u"The downloads folder is not known on this platform."_s);
}

// The operations below are plain functions that hand a lambda to RunBlocking: GCC 12 mishandles
// coroutine parameters captured by lambdas inside the coroutine.
QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> AvaloniaStorageService::GetLocalFolder()
{
    // The path is worked out before any task exists, so its error is thrown by this call itself
    // and not when the task is awaited.
    return GetFolderFromPathAsync(GetLocalFolderPath());
}

QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> AvaloniaStorageService::GetTemporaryFolder()
{
    return GetFolderFromPathAsync(GetTemporaryFolderPath());
}

QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> AvaloniaStorageService::GetCacheFolder()
{
    return GetFolderFromPathAsync(GetCacheFolderPath());
}

QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> AvaloniaStorageService::GetFolder(StorageFolderKind kind)
{
    switch (kind) {
    case StorageFolderKind::Local:
        return GetLocalFolder();
    case StorageFolderKind::Temporary:
        return GetTemporaryFolder();
    }
    // Reached only by a value outside the enumeration. The caller gets a null folder, not an
    // error.
    return RunBlocking([]() -> std::unique_ptr<IStorageFolderWrapper> { return nullptr; });
}

QCoro::Task<std::unique_ptr<IStorageFolderWrapper>>
AvaloniaStorageService::GetFolderFromPathAsync(QString path)
{
    return RunBlocking([path = std::move(path)]() -> std::unique_ptr<IStorageFolderWrapper> {
        const QString local = AbsoluteLocalPath(path);
        // Getting a folder also creates it, with any missing parents. A folder that already exists
        // counts as success, so repeated calls do no harm.
        if (!QDir().mkpath(local)) {
            throw IoError(u"Cannot create the folder %1"_s.arg(local));
        }
        return std::make_unique<AvaloniaStorageFolderWrapper>(local);
    });
}

QCoro::Task<std::unique_ptr<IStorageFileWrapper>> AvaloniaStorageService::GetFileFromPathAsync(QString path)
{
    return RunBlocking([path = std::move(path)]() -> std::unique_ptr<IStorageFileWrapper> {
        const QString local = AbsoluteLocalPath(path);
        // A missing file, or a path that names a folder, gives null, unlike a malformed path,
        // which throws. Callers have to handle both.
        if (!QFileInfo(local).isFile()) {
            return nullptr;
        }
        return std::make_unique<AvaloniaStorageFileWrapper>(local);
    });
}

// Copies block by block without ever suspending, so the work is finished when the call returns and
// the two device references need not outlive it. A failure part-way leaves what was already
// written in the destination.
QCoro::Task<void> AvaloniaStorageService::CopyStream(QIODevice& source, QIODevice& destination,
                                                     std::function<void(qint64)> progress)
{
    if (!progress) {
        throw ArgumentError(u"A progress callback is required."_s);
    }
    char buffer[1024];
    qint64 total = 0; // 64 bits: backups pass 2 GiB without the count turning negative
    for (;;) {
        const qint64 read = source.read(buffer, sizeof buffer);
        // A negative count is a read error, whereas zero ends the copy normally.
        if (read < 0) {
            throw IoError(u"Cannot read: "_s + source.errorString());
        }
        if (read == 0) {
            break;
        }
        total += read;
        // Reports the running total, not the size of the block: 2500 bytes give 1024, 2048 and
        // 2500. The count is of bytes read, reported before the block is written.
        progress(total);
        // A short write counts as a failure too, since going on would leave a gap in the copy.
        if (destination.write(buffer, read) != read) {
            throw IoError(u"Cannot write: "_s + destination.errorString());
        }
    }
    co_return;
}

QCoro::Task<std::unique_ptr<IStorageFolderWrapper>>
AvaloniaStorageService::GetDownloadsFolder(QString folderName)
{
    return GetFolderFromPathAsync(GetFolderPathInDownloads(folderName));
}

QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
AvaloniaStorageService::CreateFileInDownloads(QString folderName, QString fileName,
                                              CreationCollisionOption option)
{
    if (folderName.isEmpty()) {
        // Without a folder name there is no place for the file, and the caller gets null instead
        // of an error.
        return RunBlocking([]() -> std::unique_ptr<IStorageFileWrapper> { return nullptr; });
    }
    return RunBlocking([folderPath = GetFolderPathInDownloads(folderName), fileName = std::move(fileName),
                        option]() -> std::unique_ptr<IStorageFileWrapper> {
        // Comes before the helper below, which creates the folder, so a name this check throws on
        // leaves nothing behind.
        FileNames::CheckBareFileName(fileName);
        const QString name = CreateUniqueFilenameInDownloads(fileName, option, folderPath);
        return std::make_unique<WinStorageFileWrapper>(FileNames::Join(folderPath, name));
    });
}

// Decides only the name and creates the folder. No file is made or deleted here, whichever option
// is chosen.
QString AvaloniaStorageService::CreateUniqueFilenameInDownloads(const QString& fileName,
                                                                CreationCollisionOption option,
                                                                const QString& folderPath)
{
    if (!QDir().mkpath(folderPath)) {
        throw IoError(u"Cannot create the folder %1"_s.arg(folderPath));
    }
    const QString fullPath = FileNames::Join(folderPath, fileName);
    switch (option) {
    case CreationCollisionOption::GenerateUniqueName:
        return GetUniqueFilename(fullPath);
    case CreationCollisionOption::ReplaceExisting:
        // The name stays as it is, so the returned wrapper points at the existing file, if there
        // is one.
        return fileName;
    case CreationCollisionOption::FailIfExists:
        if (QFileInfo(fullPath).isFile()) {
            throw Error(fullPath + u" does already exist"_s);
        }
        return fileName;
    case CreationCollisionOption::OpenIfExists:
        throw NotSupportedError(u"CreationCollisionOption.OpenIfExists not supported for Droid"_s);
    }
    return fileName;
}

QString AvaloniaStorageService::GetUniqueFilename(const QString& fullPath)
{
    // Splits the path into folder and name. The result has to be a bare name again, because
    // CreateFileInDownloads joins it to the folder.
    const QFileInfo info(fullPath);
    return FileNames::UniqueFileName(info.path(), info.fileName());
}

} // namespace vellora
