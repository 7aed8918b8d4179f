#pragma once

#include "asyncdbconnection.h"
#include "dbconnection.h"
#include "schemascripts.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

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
    std::optional<int> DetermineDataModelVersion();

    // Reloads what the store keeps in memory.
    QCoro::Task<void> LoadInMemory();
    void InvalidateMetadata();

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
    // The Metadata rows (title, content) in table order.
    QList<std::pair<QString, QString>> m_metadata;
};

} // namespace vellora
