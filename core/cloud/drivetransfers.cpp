/*
 * Opens the local end of a cloud transfer: a file with a write stream for a download, or a read
 * stream wrapped as a progress-reporting request body for an upload.
 */
#include "drivetransfers.h"

#include "common/error.h"
#include "contracts/creationcollisionoption.h"
#include "contracts/istoragefolderwrapper.h"

using namespace Qt::StringLiterals;

namespace vellora {

QCoro::Task<LocalDownload> CreateLocalDownload(IStorageService& storage, StorageFolderKind kind, QString name)
{
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> gettingFolder = storage.GetFolder(kind);
    std::unique_ptr<IStorageFolderWrapper> folder = co_await std::move(gettingFolder);
    if (!folder) {
        throw IoError(u"The local folder for the download is not available."_s);
    }
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> creating =
        folder->CreateFileAsync(name, CreationCollisionOption::ReplaceExisting);
    LocalDownload download;
    // The stream is opened from this file object and declared after it in LocalDownload, so it is
    // destroyed first when a transfer is given up.
    download.File = co_await std::move(creating);
    QCoro::Task<std::unique_ptr<QIODevice>> opening = download.File->OpenStreamForWriteAsync();
    download.Stream = co_await std::move(opening);
    co_return download;
}

// The file is taken by reference, so it has to stay alive until the task has finished.
QCoro::Task<std::unique_ptr<ProgressHttpContent>> OpenUpload(IStorageFileWrapper& file,
                                                             std::function<void(std::int64_t)> progress)
{
    QCoro::Task<std::unique_ptr<QIODevice>> opening = file.OpenStreamForReadAsync();
    std::unique_ptr<QIODevice> stream = co_await std::move(opening);
    co_return std::make_unique<ProgressHttpContent>(std::move(stream), 1024, std::move(progress));
}

} // namespace vellora
