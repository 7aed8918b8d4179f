#pragma once

#include "contracts/isyncfolderservice.h"

#include "models/model.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace vellora {

class DataService;
class DbConnection;
class IMessageBoxService;
class IStorageFileWrapper;
struct MemoryImage;

// How a record type travels in a sync folder: its descriptor (which writes and stores it) and
// the reader of its JSON line; no reader for records that are no table rows.
struct SyncRecordType
{
    const RecordType* type = nullptr;
    std::unique_ptr<Model> (*parse)(std::string_view line) = nullptr;
};

// The table files of a sync folder: one JSON line per record of sixteen tables, written from one
// consistent state of the database, and read back into a new database at the file's version.
class SyncFolderService final : public ISyncFolderService
{
public:
    SyncFolderService(DataService& dataService, IMessageBoxService& messageBox);

    QCoro::Task<std::vector<ArchiveEntry>> CreateSyncFiles(bool anonymize) override;
    QCoro::Task<bool> RestoreFromSyncFolder(IStorageFolderWrapper& folder, MetaData metaData) override;

    // The table files in import order, each with its record type.
    QCoro::Task<std::vector<std::pair<std::unique_ptr<IStorageFileWrapper>, const RecordType*>>>
    GetSortedImports(IStorageFolderWrapper& folder);
    QCoro::Task<bool>
    PerformImport(std::vector<std::pair<std::unique_ptr<IStorageFileWrapper>, const RecordType*>>& imports,
                  QString copyName, MetaData metaData);

    // The sixteen table files of the database as it is now; throws ModelValidationException for a
    // record that fails its check (not when anonymizing). The tables the image holds as stored are
    // written from it, the others read through the connection.
    static std::vector<ArchiveEntry> BuildSyncFiles(DbConnection& connection, bool anonymize,
                                                    const MemoryImage* image = nullptr);

    // The tolerated records the last import left out, by record type name, in import order.
    const std::vector<std::pair<QString, int>>& SkippedRecords() const { return m_skippedRecords; }

    // The JSON form of a record type that sync folders carry; NotSupportedError for any other.
    static const SyncRecordType& GetTypeInfoForImportType(const RecordType& type);
    // The shape in which a line of the table file of that type is read for the data model version.
    static const RecordType& ShapeForDataModel(const RecordType& type, int datamodelVersion);

private:
    DataService& m_data;
    IMessageBoxService& m_messageBox;
    std::vector<std::pair<QString, int>> m_skippedRecords;
};

} // namespace vellora
