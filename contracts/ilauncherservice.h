#pragma once

#include "contracts/istoragefilewrapper.h"
#include "contracts/istoragefolderwrapper.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

namespace vellora {

// Opens URIs, files and folders with their default handlers.
class ILauncherService
{
public:
    virtual ~ILauncherService() = default;

    // True when a handler accepted the URI.
    virtual QCoro::Task<bool> LaunchUriAsync(QUrl uri) = 0;
    virtual QCoro::Task<bool> LaunchFileAsync(IStorageFileWrapper& file) = 0;
    virtual QCoro::Task<bool> LaunchFolderAsync(IStorageFolderWrapper& folder) = 0;
};

} // namespace vellora
