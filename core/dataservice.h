#pragma once

#include "asyncdbconnection.h"
#include "dbconnection.h"
#include "memorytables.h"
#include "schemascripts.h"
#include "tablemapping.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class IVelloraSettingsService;

// What the store needs of the application around it.
struct StoreEnvironment
{
    QString localFolder;     // holds "db"
    QString temporaryFolder; // holds the copy ResetConnection makes
    QString applicationVersion;
    // Shows a message box and completes when it has been closed. May be empty (nothing is shown).
    std::function<QCoro::Task<void>(QString caption, QString text)> showMessage;
    // The localized text of a key; English when empty.
    std::function<QString(const QString& key)> text;
};

// Writes a backup of the database for the reason given before a schema update (reason, show toast).
using BackupCallback = std::function<QCoro::Task<void>(QString reason, bool showToast)>;

// The local store: the database file, its two connections and its schema.
class DataService : public QObject
{
    Q_OBJECT

public:
    DataService(IVelloraSettingsService& settings, StoreEnvironment environment,
                SchemaScripts scripts = SchemaScripts(), QObject* parent = nullptr);
    ~DataService() override;

    QString DBPath() const;

    // Adopts or creates the database file, builds or updates its schema, loads it and raises Initialized.
    QCoro::Task<void> InitConnection(BackupCallback backupCallback);
    QCoro::Task<void> OpenConnection();
    QCoro::Task<void> CloseConnection();
    // Moves the database to the temporary folder and builds an empty one up to version; answers the
    // name of the copy, or the empty text when there was no file.
    QCoro::Task<QString> ResetConnection(int version);
    // Puts the copy made by ResetConnection back.
    QCoro::Task<void> ReconnectToDBBackup(QString name);
    // Replaces the database by an empty one.
    QCoro::Task<void> DeleteDatabase();

    QCoro::Task<void> UpdateDB(BackupCallback backupCallback, bool forced,
                               std::optional<int> importedVersion);
    QStringList GenerateExecutionLinesFromFile(bool includeDemoData, int beginAtPass,
                                               std::optional<int> stopAtPass) const;
    QCoro::Task<void> ExecuteLinesAsync(AsyncDbConnection& connection, QStringList lines,
                                        std::optional<int> importedVersion);
    std::optional<int> GetSchemaVersion() const;
    // The schema version, else what the data tells, else what the tables show.
    std::optional<int> DetermineDataModelVersion();

    // Reloads every in-memory list inside one transaction of the asynchronous connection.
    QCoro::Task<void> LoadInMemory();
    // Reloads every list through the connection (the synchronous one when none is given).
    void InvalidateAll(DbConnection* connection = nullptr);
    void InvalidateMetadata();
    void Invalidate(const DataOperation& operation);
    void Invalidate(QList<DataOperation> operations);
    // Mirrors the operations recorded so far, then forgets them.
    void InvalidateNecessaryTables();

    // The transaction of event application on the synchronous connection.
    void BeginTransaction();
    // Commits, then mirrors what the transaction changed.
    void Commit();
    // Rolls back and leaves memory equal to the database: the operations of the rolled-back work
    // are dropped, and lists refreshed while the transaction was open are read again.
    void Rollback();

    // The generic writes. Each records what it changed; inside a transaction the record waits for
    // Commit, otherwise memory follows at once. The connection is the synchronous one when null.
    template <class T>
    int InsertObject(T& item, DbConnection* connection = nullptr);
    template <class T>
    int UpdateObject(T& item, DbConnection* connection = nullptr);
    template <class T>
    int DeleteObject(const T& item, DbConnection* connection = nullptr);
    template <class T>
    int InsertOrReplace(const T& item, DbConnection* connection = nullptr);

    // The lists readers filter; each is a snapshot a reader may keep on any thread.
    const MemoryTables& Tables() const { return m_tables; }
    MemoryTables& Tables() { return m_tables; }
    qsizetype PendingOperationCount() const { return m_pendingOperations.size(); }

    // The connection for event application and single reads and writes; null while closed.
    DbConnection* Connection() const { return m_connection.get(); }
    AsyncDbConnection* AsyncConnection() const { return m_asyncConnection.get(); }

Q_SIGNALS:
    void Initialized();

private:
    std::unique_ptr<DbConnection> CreateConnection();
    QCoro::Task<std::unique_ptr<AsyncDbConnection>> CreateAsyncConnection();
    QCoro::Task<void> CreateDb();
    QCoro::Task<void> InitDb(BackupCallback backupCallback);
    void CheckConnection(bool isNewDatabase);
    QString Text(const QString& key) const;
    QCoro::Task<void> ShowMessage(QString caption, QString text);

    IVelloraSettingsService& m_settings;
    StoreEnvironment m_environment;
    SchemaScripts m_scripts;
    std::unique_ptr<DbConnection> m_connection;
    std::unique_ptr<AsyncDbConnection> m_asyncConnection;
    std::optional<int> SchemaVersionFromStructure();
    DbConnection& Sync();
    void Record(DbConnection& connection, DataOperation operation);

    MemoryTables m_tables;
    QList<DataOperation> m_pendingOperations;
    // Lists were refreshed from rows of a transaction that is still open.
    bool m_refreshedInsideTransaction = false;
};

template <class T>
int DataService::InsertObject(T& item, DbConnection* connection)
{
    DbConnection& c = connection ? *connection : Sync();
    const int inserted = TableMapping::Insert(c, item);
    Record(c, DataOperation::Of(item, DataOperationKind::Insert));
    return inserted;
}

template <class T>
int DataService::UpdateObject(T& item, DbConnection* connection)
{
    DbConnection& c = connection ? *connection : Sync();
    if constexpr (std::is_same_v<T, Attendance>) {
        // An attendance made in memory for a lesson without a stored row becomes a row now.
        if (item.IsNew) {
            item.IsNew = false;
            const auto current = m_tables.attendances.Get();
            const auto stored = std::find_if(current->begin(), current->end(), [&](const Attendance& a) {
                return a.appointmentFK == item.appointmentFK &&
                       a.coursemembershipFK == item.coursemembershipFK;
            });
            if (stored == current->end()) {
                return InsertObject(item, &Sync());
            }
            if (item.id == 0) {
                item.id = stored->id;
            }
        }
    }
    const int updated = TableMapping::Update(c, item);
    Record(c, DataOperation::Of(item, DataOperationKind::Update));
    return updated;
}

template <class T>
int DataService::DeleteObject(const T& item, DbConnection* connection)
{
    DbConnection& c = connection ? *connection : Sync();
    const int deleted = TableMapping::Delete(c, item);
    Record(c, DataOperation::Of(item, DataOperationKind::Delete));
    return deleted;
}

template <class T>
int DataService::InsertOrReplace(const T& item, DbConnection* connection)
{
    // Always written through the synchronous connection; the given one decides about the transaction.
    const int written = TableMapping::InsertOrReplace(Sync(), item);
    Record(connection ? *connection : Sync(), DataOperation::Of(item, DataOperationKind::Insert));
    return written;
}

} // namespace vellora
