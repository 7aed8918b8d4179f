#pragma once

#include "core/cloud/progresshttpcontent.h"

#include "contracts/istoragefilewrapper.h"
#include "contracts/istorageservice.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace vellora {

// A download's local file, replaced when one of that name exists, and the stream that fills it;
// the file keeps its old content unless the stream is closed after a complete transfer.
struct LocalDownload
{
    std::unique_ptr<IStorageFileWrapper> File;
    std::unique_ptr<QIODevice> Stream;
};

QCoro::Task<LocalDownload> CreateLocalDownload(IStorageService& storage, StorageFolderKind kind,
                                               QString name);

// The local file as request content, read 1,024 bytes at a time with the running count reported.
QCoro::Task<std::unique_ptr<ProgressHttpContent>> OpenUpload(IStorageFileWrapper& file,
                                                             std::function<void(std::int64_t)> progress);

} // namespace vellora
