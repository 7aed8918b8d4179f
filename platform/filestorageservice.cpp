/*
 * Turns known folders, given paths and names in the downloads folder into folder and file
 * wrappers. Paths and folder names are worked out first; creating folders and probing for files
 * then happens in lambdas handed to RunOnWorker, which hold their own copies of what they need and
 * never the service itself. Stream copying is the exception and runs where it is called. A wrapper
 * may come back null, which callers must tell apart from the errors thrown for bad names and for
 * folders that cannot be created.
 */
#include "filestorageservice.h"

#include "common/runonworker.h"
#include "filenames.h"
#include "givenpathfilewrapper.h"
#include "knownfolders.h"
#include "localfilewrapper.h"
#include "localfolderwrapper.h"
#include "ziparchive.h"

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
        if (!url.isValid() || !url.isLocalFile()) {
            throw UriFormatError(u"Invalid URI: The format of the URI could not be determined."_s);
        }
        local = url.toLocalFile();
    }
    // Checked after the conversion too, because "file:notes.txt" counts as a local address but
    // yields the relative path "notes.txt".
    if (local.isEmpty() || !QDir::isAbsolutePath(local)) {
        throw UriFormatError(u"Invalid URI: The format of the URI could not be determined."_s);
    }
    return QDir::cleanPath(local);
}

} // namespace

QString FileStorageService::GetLocalFolderPath()
{
    return KnownFolders::LocalPath();
}

QString FileStorageService::GetTemporaryFolderPath()
{
    return KnownFolders::TemporaryPath();
}

QString FileStorageService::GetCacheFolderPath()
{
    return KnownFolders::CachePath();
}

QString FileStorageService::GetFolderPathInDownloads(const QString& folderName)
{
    // An empty name means the downloads folder itself; the check below would refuse it.
    if (folderName.isEmpty()) {
        return KnownFolders::DownloadsPath();
    }
    // Without this check a name such as "../x" would lead out of the downloads folder.
    FileNames::CheckBareFileName(folderName);
    return FileNames::Join(KnownFolders::DownloadsPath(), folderName);
}

// The operations below are plain functions that hand a lambda to RunOnWorker: GCC 12 mishandles
// coroutine parameters captured by lambdas inside the coroutine.
QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> FileStorageService::GetLocalFolder()
{
    return GetPrivateFolder(GetLocalFolderPath());
}

QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> FileStorageService::GetTemporaryFolder()
{
    return GetPrivateFolder(GetTemporaryFolderPath());
}

QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> FileStorageService::GetPrivateFolder(QString path)
{
    return RunOnWorker([path = std::move(path)]() -> std::unique_ptr<IStorageFolderWrapper> {
        if (!KnownFolders::MakePrivateFolder(path)) {
            throw IoError(u"Cannot create the folder %1"_s.arg(path));
        }
        return std::make_unique<LocalFolderWrapper>(path);
    });
}

QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> FileStorageService::GetCacheFolder()
{
    return GetPrivateFolder(GetCacheFolderPath());
}

QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> FileStorageService::GetFolder(StorageFolderKind kind)
{
    switch (kind) {
    case StorageFolderKind::Local:
        return GetLocalFolder();
    case StorageFolderKind::Temporary:
        return GetTemporaryFolder();
    }
    // A kind that matches no case gives a null folder, not an error.
    return RunOnWorker([]() -> std::unique_ptr<IStorageFolderWrapper> { return nullptr; });
}

QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> FileStorageService::GetFolderFromPathAsync(QString path)
{
    return RunOnWorker([path = std::move(path)]() -> std::unique_ptr<IStorageFolderWrapper> {
        const QString local = AbsoluteLocalPath(path);
        // mkpath also succeeds when the folder is already there, so this both opens and creates,
        // parents included.
        if (!QDir().mkpath(local)) {
            throw IoError(u"Cannot create the folder %1"_s.arg(local));
        }
        return std::make_unique<LocalFolderWrapper>(local);
    });
}

QCoro::Task<std::unique_ptr<IStorageFileWrapper>> FileStorageService::GetFileFromPathAsync(QString path)
{
    return RunOnWorker([path = std::move(path)]() -> std::unique_ptr<IStorageFileWrapper> {
        const QString local = AbsoluteLocalPath(path);
        // A missing file or a folder at the path gives null; only a path that is not absolute and
        // local throws.
        if (!QFileInfo(local).isFile()) {
            return nullptr;
        }
        return std::make_unique<LocalFileWrapper>(local);
    });
}

// Never suspends, so the whole copy is done on the calling thread before the task is handed back.
// An error thrown here is kept in the task and surfaces when it is awaited.
QCoro::Task<void> FileStorageService::CopyStream(QIODevice& source, QIODevice& destination,
                                                 std::function<void(qint64)> progress)
{
    if (!progress) {
        throw ArgumentError(u"A progress callback is required."_s);
    }
    char buffer[1024];
    qint64 total = 0; // 64 bits: backups pass 2 GiB without the count turning negative
    for (;;) {
        const qint64 read = source.read(buffer, sizeof buffer);
        if (read < 0) {
            throw IoError(u"Cannot read: "_s + source.errorString());
        }
        if (read == 0) {
            break;
        }
        // The callback gets the running total read so far, before that block is written: a source
        // of 2500 bytes delivered in full blocks reports 1024, 2048 and 2500, an empty one reports
        // nothing.
        total += read;
        progress(total);
        if (destination.write(buffer, read) != read) {
            throw IoError(u"Cannot write: "_s + destination.errorString());
        }
    }
    co_return;
}

QCoro::Task<QByteArray> FileStorageService::ZipAsync(std::vector<ArchiveEntry> entries)
{
    // The lambda owns the entries, so they live until the archive is built.
    return RunOnWorker([entries = std::move(entries)] { return ZipArchive::Write(entries); });
}

QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> FileStorageService::GetDownloadsFolder(QString folderName)
{
    return GetFolderFromPathAsync(GetFolderPathInDownloads(folderName));
}

QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
FileStorageService::CreateFileInDownloads(QString folderName, QString fileName,
                                          CreationCollisionOption option)
{
    // Unlike GetDownloadsFolder, which opens the downloads folder itself for an empty name, this
    // gives a null file.
    if (folderName.isEmpty()) {
        return RunOnWorker([]() -> std::unique_ptr<IStorageFileWrapper> { return nullptr; });
    }
    // The folder path is resolved while the capture is built, so a bad folder name throws straight
    // to the caller, before a task exists.
    return RunOnWorker([folderPath = GetFolderPathInDownloads(folderName), fileName = std::move(fileName),
                        option]() -> std::unique_ptr<IStorageFileWrapper> {
        // Comes before the name is chosen, since choosing it creates the folder: a refused file
        // name leaves nothing behind.
        FileNames::CheckBareFileName(fileName);
        const QString name = CreateUniqueFilenameInDownloads(fileName, option, folderPath);
        return std::make_unique<GivenPathFileWrapper>(FileNames::Join(folderPath, name));
    });
}

QString FileStorageService::CreateUniqueFilenameInDownloads(const QString& fileName,
                                                            CreationCollisionOption option,
                                                            const QString& folderPath)
{
    // Runs before the option is looked at, so the folder exists even when the option then throws.
    if (!QDir().mkpath(folderPath)) {
        throw IoError(u"Cannot create the folder %1"_s.arg(folderPath));
    }
    const QString fullPath = FileNames::Join(folderPath, fileName);
    switch (option) {
    case CreationCollisionOption::GenerateUniqueName:
        return GetUniqueFilename(fullPath);
    case CreationCollisionOption::ReplaceExisting:
        // Only the name is settled here; an existing file is left as it is.
        return fileName;
    case CreationCollisionOption::FailIfExists:
        // Only a file counts as existing; a folder of that name passes.
        if (QFileInfo(fullPath).isFile()) {
            throw Error(fullPath + u" does already exist"_s);
        }
        return fileName;
    case CreationCollisionOption::OpenIfExists:
        throw NotSupportedError(u"CreationCollisionOption.OpenIfExists not supported for Droid"_s);
    }
    return fileName;
}

QString FileStorageService::GetUniqueFilename(const QString& fullPath)
{
    // Splits the path for the search and returns the name alone: with "backup.zip" and "backup
    // (1).zip" present, "/d/backup.zip" gives "backup (2).zip".
    const QFileInfo info(fullPath);
    return FileNames::UniqueFileName(info.path(), info.fileName());
}

} // namespace vellora
