#pragma once

#include "contracts/archiveentry.h"
#include "contracts/istoragefolderwrapper.h"
#include "contracts/metadata.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace vellora {

// What the backup service needs of the store to make and read sync files: the table files, and
// rebuilding the database from a folder of them.
class ISyncFolderService
{
public:
    virtual ~ISyncFolderService() = default;

    // One JSON-lines file per table, in memory: the personal data they hold is never written to
    // disk in the clear.
    virtual QCoro::Task<std::vector<ArchiveEntry>> CreateSyncFiles(bool anonymize) = 0;
    // Replaces the database by the folder's tables; true when the data was replaced. On false the
    // previous database is back and the user has been told why.
    virtual QCoro::Task<bool> RestoreFromSyncFolder(IStorageFolderWrapper& folder, MetaData metaData) = 0;
};

} // namespace vellora
