#pragma once

#include "contracts/istoragefilewrapper.h"
#include "contracts/istorageservice.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace vellora {

// Downloads one address into a file of a local folder (the pictures of a OneNote page).
class IHttpClientService
{
public:
    virtual ~IHttpClientService() = default;

    // Replaces a file of that name; fails on an error status. The bearer token goes along only to
    // the cloud service's own host, never to another address a page names.
    virtual QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
    DownloadFile(QString url, StorageFolderKind folderKind, QString fileName, QString bearerToken) = 0;
};

} // namespace vellora
