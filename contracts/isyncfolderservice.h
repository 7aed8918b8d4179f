#pragma once

#include "contracts/istoragefolderwrapper.h"
#include "contracts/metadata.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace vellora {

// What the backup service needs of the store to make and read sync files: the folder of table
// files, and rebuilding the database from such a folder.
class ISyncFolderService
{
public:
    virtual ~ISyncFolderService() = default;

    // A new folder in the temporary folder with one JSON-lines file per table.
    virtual QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> CreateSyncFiles(bool anonymize) = 0;
    // Replaces the database by the folder's tables; true when the data was replaced. On false the
    // previous database is back and the user has been told why.
    virtual QCoro::Task<bool> RestoreFromSyncFolder(IStorageFolderWrapper& folder, MetaData metaData) = 0;
};

} // namespace vellora
