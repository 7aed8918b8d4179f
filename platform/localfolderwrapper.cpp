/*
 * Carries out folder operations on one absolute path, which the constructor normalises and nothing
 * changes later. Each asynchronous method copies that path into a lambda for RunOnWorker and hands
 * back new wrappers, plain values or a stream. Names given by callers must be bare file names, and
 * this is tested before the disk is consulted. Listing and collision handling sit in static,
 * synchronous helpers, so the lambdas can call them directly on the worker.
 */
#include "localfolderwrapper.h"

#include "common/runonworker.h"
#include "filenames.h"
#include "localfilewrapper.h"
#include "replacingfilestream.h"
#include "ziparchive.h"

#include "common/error.h"
#include "contracts/platformerrors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vellora {

LocalFolderWrapper::LocalFolderWrapper(const QString& path)
{
    // Callers join names to the path directly, so it always ends with a slash.
    m_path = QDir::fromNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // cleanPath strips a trailing slash except from the root, so "/data/x/../y/" becomes "/data/y"
    // and gets its slash back here, while "/" must not become "//".
    if (!m_path.endsWith(u'/')) {
        m_path += u'/';
    }
}

QString LocalFolderWrapper::FullPath() const
{
    return m_path;
}

QStringList LocalFolderWrapper::FileNamesMatching(const QString& folder, const QString& filter)
{
    // "*.jpg" leaves the suffix ".jpg" and "*" leaves an empty one. An asterisk further in, as in
    // "a*.jpg", is compared as an ordinary character.
    qsizetype stars = 0;
    while (stars < filter.size() && filter.at(stars) == u'*') {
        ++stars;
    }
    const QString suffix = filter.mid(stars);
    // Hidden files are listed too, and subfolders are not. A folder that does not exist gives an
    // empty list rather than an error.
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    QStringList kept;
    for (const QString& name : names) {
        if (suffix.isEmpty() || name.endsWith(suffix, Qt::CaseSensitive)) {
            kept.append(name);
        }
    }
    return kept;
}

QString LocalFolderWrapper::ResolveCollision(const QString& folder, const QString& name,
                                             CreationCollisionOption option)
{
    FileNames::CheckBareFileName(name);
    // Only a file counts as a collision; a folder of the same name does not.
    if (!QFileInfo(FileNames::Join(folder, name)).isFile()) {
        return name;
    }
    // Reached only when the file exists. ReplaceExisting and OpenIfExists give the same name, so
    // the caller has to tell them apart afterwards, as CreateFileAsync does.
    switch (option) {
    case CreationCollisionOption::GenerateUniqueName:
        return FileNames::UniqueFileName(folder, name);
    case CreationCollisionOption::ReplaceExisting:
    case CreationCollisionOption::OpenIfExists:
        return name;
    case CreationCollisionOption::FailIfExists:
        throw IoError(u"File already exists"_s);
    }
    // Reached only by a value outside the cases above, such as one cast from a number.
    throw ArgumentError(u"Specified argument was out of the range of valid values. (Parameter "
                        u"'creationCollisionOption')\nActual value was %1."_s.arg(static_cast<int>(option)));
}

// The operations below are plain functions that hand a lambda to RunOnWorker: GCC 12 mishandles
// coroutine parameters captured by lambdas inside the coroutine.
QCoro::Task<bool> LocalFolderWrapper::FileExists(QString name)
{
    return RunOnWorker([folder = m_path, name = std::move(name)] {
        // True for a folder of that name as well. A name that is not bare gives false instead of
        // an exception.
        return FileNames::IsBareFileName(name) && QFileInfo::exists(FileNames::Join(folder, name));
    });
}

QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> LocalFolderWrapper::GetFolder(QString name)
{
    return RunOnWorker([folder = m_path, name = std::move(name)]() -> std::unique_ptr<IStorageFolderWrapper> {
        const QString path = FileNames::Join(folder, name);
        // A name that is not bare raises the same error as a missing folder.
        if (!FileNames::IsBareFileName(name) || !QFileInfo(path).isDir()) {
            throw FileNotFoundError(u"Could not find a part of the path '%1'."_s.arg(path));
        }
        return std::make_unique<LocalFolderWrapper>(path);
    });
}

QCoro::Task<std::unique_ptr<IStorageFileWrapper>> LocalFolderWrapper::GetFileAsync(QString name)
{
    return RunOnWorker([folder = m_path, name = std::move(name)]() -> std::unique_ptr<IStorageFileWrapper> {
        const QString path = FileNames::Join(folder, name);
        // Here absence is an ordinary result: callers must test for null, where GetFolder throws.
        if (!FileNames::IsBareFileName(name) || !QFileInfo(path).isFile()) {
            return nullptr;
        }
        return std::make_unique<LocalFileWrapper>(path);
    });
}

QCoro::Task<std::vector<std::unique_ptr<IStorageFileWrapper>>>
LocalFolderWrapper::GetFilesAsync(QString filter)
{
    return RunOnWorker([folder = m_path, filter = std::move(filter)] {
        std::vector<std::unique_ptr<IStorageFileWrapper>> files;
        for (const QString& name : FileNamesMatching(folder, filter)) {
            files.push_back(std::make_unique<LocalFileWrapper>(FileNames::Join(folder, name)));
        }
        return files;
    });
}

QCoro::Task<std::vector<std::unique_ptr<IStorageFolderWrapper>>> LocalFolderWrapper::GetFoldersAsync()
{
    return RunOnWorker([folder = m_path] {
        std::vector<std::unique_ptr<IStorageFolderWrapper>> folders;
        // Without NoDotAndDotDot the list would hold the folder itself and its parent, and a
        // caller descending into each entry would never finish.
        const QStringList names = QDir(folder).entryList(
            QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
        for (const QString& name : names) {
            folders.push_back(std::make_unique<LocalFolderWrapper>(FileNames::Join(folder, name)));
        }
        return folders;
    });
}

QCoro::Task<QString> LocalFolderWrapper::HandlePossibleCollision(QString name, CreationCollisionOption option)
{
    // Only works out a name: nothing is created, so the name is not reserved.
    return RunOnWorker(
        [folder = m_path, name = std::move(name), option] { return ResolveCollision(folder, name, option); });
}

QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
LocalFolderWrapper::CreateFileAsync(QString name, CreationCollisionOption option)
{
    return RunOnWorker(
        [folder = m_path, name = std::move(name), option]() -> std::unique_ptr<IStorageFileWrapper> {
            // FailIfExists throws in here, before anything is written. With OpenIfExists and no
            // such file, the test below still creates an empty one.
            const QString path = FileNames::Join(folder, ResolveCollision(folder, name, option));
            // An existing file asked for with OpenIfExists is handed back with its content; a
            // replaced file is swapped for the new empty one in one step.
            if (option != CreationCollisionOption::OpenIfExists || !QFileInfo(path).isFile()) {
                ReplacingFileStream::WriteAll(path, QByteArray());
            }
            return std::make_unique<LocalFileWrapper>(path);
        });
}

QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> LocalFolderWrapper::CreateFolderAsync(QString name)
{
    return RunOnWorker([folder = m_path, name = std::move(name)]() -> std::unique_ptr<IStorageFolderWrapper> {
        FileNames::CheckBareFileName(name);
        const QString path = FileNames::Join(folder, name);
        // An existing folder is reused. mkdir makes a single level, so this wrapper's own folder
        // must exist, and a file already holding the name ends in IoError.
        if (!QFileInfo(path).isDir() && !QDir(folder).mkdir(name)) {
            throw IoError(u"Cannot create the folder %1"_s.arg(path));
        }
        return std::make_unique<LocalFolderWrapper>(path);
    });
}

QCoro::Task<std::unique_ptr<IStorageFileWrapper>> LocalFolderWrapper::WriteTextAsync(QString name,
                                                                                     QString text)
{
    return RunOnWorker([folder = m_path, name = std::move(name),
                        text = std::move(text)]() -> std::unique_ptr<IStorageFileWrapper> {
        // No collision option applies here: an existing file of that name is replaced.
        FileNames::CheckBareFileName(name);
        const QString path = FileNames::Join(folder, name);
        // Written beside the old file and renamed over it, so a failed write keeps the old content.
        ReplacingFileStream::WriteAll(path, LocalFileWrapper::EncodeText(text));
        return std::make_unique<LocalFileWrapper>(path);
    });
}

QCoro::Task<std::unique_ptr<QIODevice>> LocalFolderWrapper::ZipToStream()
{
    return RunOnWorker([folder = m_path]() -> std::unique_ptr<QIODevice> {
        // Every file is held in memory in full, and then the archive as well, so the cost grows
        // with the folder's size. Subfolders are left out, and one unreadable file fails the whole
        // call.
        std::vector<ZipArchive::Entry> entries;
        for (const QString& name : FileNamesMatching(folder, QString())) {
            QFile file(FileNames::Join(folder, name));
            if (!file.open(QIODevice::ReadOnly)) {
                throw IoError(u"Cannot read %1: %2"_s.arg(file.fileName(), file.errorString()));
            }
            entries.push_back({name, file.readAll()});
        }
        auto stream = std::make_unique<QBuffer>();
        // The data must be set before the buffer is opened, because setData does nothing on an
        // open QBuffer.
        stream->setData(ZipArchive::Write(entries));
        stream->open(QIODevice::ReadOnly);
        return stream;
    });
}

QCoro::Task<void> LocalFolderWrapper::DeleteAsync()
{
    return RunOnWorker([folder = m_path] {
        // A folder that is already gone counts as success. After a failure Qt still goes on to
        // delete what it can, so the folder may be left partly emptied when the error is raised.
        if (!QDir(folder).removeRecursively()) {
            throw IoError(u"Cannot delete the folder %1"_s.arg(folder));
        }
    });
}

} // namespace vellora
