#include "dataservice.h"

#include "contracts/ivellorasettingsservice.h"
#include "databasefile.h"
#include "demodata.h"
#include "eventdispatch.h"
#include "mixedtimeformat.h"
#include "syncworkfiles.h"

#include "common/awaitsignal.h"
#include "common/runonworker.h"
#include "common/startuptimeline.h"
#include "contracts/v1.h"
#include "localization/resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QTimer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcStore, "vellora.store")

namespace vellora {

namespace {

QString OptionalText(std::optional<int> value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace

DataService::DataService(IVelloraSettingsService& settings, StoreEnvironment environment,
                         SchemaScripts scripts, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_environment(std::move(environment))
    , m_scripts(std::move(scripts))
{
    if (m_environment.encryption) {
        m_cipher = std::make_unique<FieldCipher>(*m_environment.encryption);
        m_fieldKeys = std::make_unique<FieldKeyCache>(
            m_environment.localFolder.isEmpty()
                ? QString()
                : QDir(m_environment.localFolder)
                      .filePath(QString::fromUtf16(DatabaseFile::FieldKeysFileName)));
        m_cipher->SetKeyCache(m_fieldKeys.get());
        m_tables.cipher = m_cipher.get();
    }
}

DataService::~DataService()
{
    // Jobs on the worker hold the lists, the cipher and the key cache by pointer, and those members
    // go before the connection would: the worker finishes first.
    m_asyncConnection.reset();
    m_asyncOpening.reset();
}

QString DataService::DBPath() const
{
    return QDir(m_environment.localFolder).filePath(QString::fromUtf16(DatabaseFile::FileName));
}

QCoro::Task<void> DataService::ShowMessage(QString caption, QString text)
{
    if (m_environment.showMessage) {
        // Every task is made first and awaited by name: GCC 12 destroys temporaries of a co_await
        // expression twice.
        QCoro::Task<void> shown = m_environment.showMessage(std::move(caption), std::move(text));
        co_await std::move(shown);
    }
}

void DataService::CloseDialog(int result)
{
    if (m_environment.closeDialog) {
        m_environment.closeDialog(result);
    }
}

std::unique_ptr<DbConnection> DataService::CreateConnection()
{
    qCInfo(lcStore) << "CreateConnection called";
    // Other services hand this connection to a worker thread while its caller waits, so it keeps
    // SQLite's own lock.
    return std::make_unique<DbConnection>(ConnectionPath(), DbConnection::ReadWrite | DbConnection::Create);
}

QString DataService::ConnectionPath() const
{
    return m_restorePath.isEmpty() ? DBPath() : m_restorePath;
}

void DataService::RestoreStep(const char* step) const
{
    if (m_environment.restoreStep) {
        m_environment.restoreStep(step);
    }
}

QCoro::Task<std::unique_ptr<AsyncDbConnection>> DataService::CreateAsyncConnection()
{
    qCInfo(lcStore) << "CreateAsyncConnection called";
    const QString path = ConnectionPath();
    QCoro::Task<std::unique_ptr<AsyncDbConnection>> opening = AsyncDbConnection::Open(path);
    co_return co_await std::move(opening);
}

void DataService::CheckConnection(bool isNewDatabase)
{
    if (!m_connection) {
        qCCritical(lcStore) << "DataService: _connection is null";
        throw InvalidOperationError(
            u"No Sync DB-Connection created -> %1 Last Version: %2 Current Version: %3"_s.arg(
                isNewDatabase ? u"True"_s : u"False"_s, m_settings.CurrentVersion(),
                m_environment.applicationVersion));
    }
    if (!m_asyncConnection) {
        qCCritical(lcStore) << "DataService: _asyncConnection";
        throw InvalidOperationError(
            u"No Async DB-Connection created -> %1"_s.arg(isNewDatabase ? u"True"_s : u"False"_s));
    }
}

QCoro::Task<void> DataService::InitConnection(BackupCallback backupCallback)
{
    if (std::exchange(m_loadBegunHeld, false)) {
        Q_EMIT LoadBegun();
    }
    // A load ahead still waiting for its file test or its connection when the open begins tells
    // its LoadBegun as its load starts: held until the load had ended, the graphics driver began
    // only then, and the main view waited for it.
    m_openAwaitsLoadAhead = true;
    co_await SettleLoadAhead();
    m_openAwaitsLoadAhead = false;
    SyncWorkFiles::ClearLeftovers(m_environment.temporaryFolder);
    const DatabaseFile::Prepared prepared = DatabaseFile::Prepare(m_environment.localFolder);
    if (prepared.isNew) {
        co_await CreateDb();
    } else {
        co_await InitDb(std::move(backupCallback));
    }
}

QCoro::Task<void> DataService::CreateDb()
{
    // The new database is built under the restore's work name and becomes "db" in one rename once it
    // is complete: a crash on the way leaves no "db", and the next start removes the work file and
    // builds it again instead of refusing a half-built file for good.
    const QString work =
        QDir(m_environment.localFolder).filePath(QString::fromUtf16(DatabaseFile::RestoreFileName));
    if (!DatabaseFile::RemoveWithJournal(work)) {
        throw IoError(Resources::Format(Resources::FileCannotDelete(), work));
    }
    m_restorePath = work;
    std::exception_ptr failure;
    try {
        m_connection = CreateConnection();
        QCoro::Task<std::unique_ptr<AsyncDbConnection>> opening = CreateAsyncConnection();
        m_asyncConnection = co_await std::move(opening);
        const QStringList lines =
            GenerateExecutionLinesFromFile(!m_settings.DatabaseHasBeenDeleted(), 1, std::nullopt);
        QCoro::Task<void> building = ExecuteLinesAsync(*m_asyncConnection, lines, std::nullopt);
        co_await std::move(building);
        const DateTime now = DateTime::Now().SpecifyKind(DateTimeKind::Unspecified);
        auto moveDemoData = [now](DbConnection& c) { DemoData::MoveToCurrentWeek(c, now); };
        QCoro::Task<void> moving = m_asyncConnection->RunInTransaction(moveDemoData);
        co_await std::move(moving);
        DatabaseFile::ProtectAgainstWriteAheadLogging(*m_connection);
        QCoro::Task<void> closing = CloseConnection();
        co_await std::move(closing);
        DatabaseFile::ReplaceAtomically(work, DBPath());
    } catch (...) {
        failure = std::current_exception();
    }
    m_restorePath.clear();
    if (failure) {
        QCoro::Task<void> closing = CloseConnection();
        co_await std::move(closing);
        DatabaseFile::RemoveWithJournal(work);
        std::rethrow_exception(failure);
    }
    co_await OpenConnection();
    ClearPendingOperations();
    m_settings.SetDataModelVersion(SchemaScripts::CurrentDataModelVersion);
    DatabaseFile::ProtectAgainstWriteAheadLogging(*m_connection);
    CheckConnection(true);
    co_await LoadInMemory();
    co_await FinishInit();
}

namespace {

// Only a file in the rollback-journal mode with no journal or log beside it opens without a write:
// a hot journal is rolled back by the first read, a write-ahead log is switched off first.
bool OpensWithoutWrite(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists() || file.size() < 100 || QFileInfo::exists(path + u"-journal"_s) ||
        QFileInfo::exists(path + u"-wal"_s)) {
        return false;
    }
    QFile database(path);
    if (!database.open(QIODevice::ReadOnly)) {
        return false;
    }
    // The header's write and read versions: 1 for the rollback journal, 2 for write-ahead logging.
    const QByteArray header = database.read(20);
    return header.size() == 20 && header.startsWith(QByteArrayLiteral("SQLite format 3\0")) &&
           header[18] == 1 && header[19] == 1;
}

} // namespace

void DataService::BeginLoadAhead()
{
    BeginLoadAhead(TestFileAhead(DBPath()));
}

void DataService::BeginLoadAhead(QCoro::Task<bool> fileTest)
{
    if (m_loadingAhead || m_loadedAhead || m_connection || m_asyncConnection || !m_restorePath.isEmpty()) {
        return;
    }
    m_loadingAhead.emplace(LoadAhead(std::move(fileTest)));
}

QCoro::Task<bool> DataService::TestFileAhead(QString path)
{
    // The file's test reads the disk: on a worker, never on the GUI thread.
    return RunOnWorker([path = std::move(path)] {
        if (!OpensWithoutWrite(path)) {
            return false;
        }
        DatabaseFile::CheckIsDatabase(path);
        return true;
    });
}

QCoro::Task<bool> DataService::LoadAhead(QCoro::Task<bool> fileTest)
{
    const QPointer<DataService> self(this);
    bool loaded = false;
    try {
        // A test begun early enough has ended: then no wait for the GUI thread's next turn.
        const bool opensWithoutWrite = co_await std::move(fileTest);
        if (!self) {
            co_return false;
        }
        if (opensWithoutWrite) {
            m_connection = CreateConnection();
            InvalidateMetadata();
            // The same test as UpdateDB's: a schema it would update is loaded after the update.
            const std::optional<int> version = GetSchemaVersion();
            const bool current = version && *version > SchemaScripts::CurrentDataModelVersion - 1;
            // The key cache of an encrypted database is written as it loads: not before the check.
            if (current && !FieldCipher::GetEncryptionState(*m_tables.metadata.Get()).IsEncrypted) {
                // The worker's connection opens and loads in one job: with a job each, the load
                // waited for the GUI thread to come back from the open, which at a start is busy
                // showing the splash.
                qCInfo(lcStore) << "CreateAsyncConnection called";
                m_asyncOpening = AsyncDbConnection::Unopened();
                // The attendances come in a job of their own after the first screen, which does
                // not show them (see LoadAttendancesLater).
                const LoadJobFunction load = LoadJob(nullptr, true);
                QCoro::Task<std::unique_ptr<DbConnection>> loading = m_asyncOpening->OpenThen(
                    ConnectionPath(), [load](DbConnection& c) { c.RunInReadTransaction(load); });
                m_holdLoadBegun = !m_openAwaitsLoadAhead;
                TellLoadBegun();
                m_holdLoadBegun = false;
                std::unique_ptr<DbConnection> opened = co_await std::move(loading);
                if (!self) {
                    co_return false;
                }
                m_asyncOpening->Adopt(std::move(opened));
                m_asyncConnection = std::move(m_asyncOpening);
                // Before anything else can use the connection or write; they are read once the
                // main view's first frame is on the screen (BeginAttendances).
                LeaveAttendancesForLater();
                CheckConnection(false);
                ClearPendingOperations();
                loaded = true;
            }
        }
    } catch (const std::exception& error) {
        // The open after the check meets the same fault and tells it.
        qCInfo(lcStore) << "The load ahead of the check stopped:" << error.what();
        loaded = false;
    }
    if (!self) {
        co_return false;
    }
    m_holdLoadBegun = false;
    if (!loaded) {
        m_loadBegunHeld = false;
        // Its job has ended: it waits for nothing as it goes.
        m_asyncOpening.reset();
    }
    if (!loaded && (m_connection || m_asyncConnection)) {
        QCoro::Task<void> closing = CloseConnection();
        co_await std::move(closing);
    }
    co_return loaded;
}

QCoro::Task<void> DataService::SettleLoadAhead()
{
    if (!m_loadingAhead) {
        co_return;
    }
    QCoro::Task<bool> loading = std::move(*m_loadingAhead);
    m_loadingAhead.reset();
    const QPointer<DataService> self(this);
    const bool loaded = co_await std::move(loading);
    if (self) {
        m_loadedAhead = loaded;
    }
}

QCoro::Task<void> DataService::DropLoadedAhead()
{
    const QPointer<DataService> self(this);
    co_await SettleLoadAhead();
    if (!self || !m_loadedAhead) {
        co_return;
    }
    m_loadedAhead = false;
    m_loadBegunHeld = false;
    QCoro::Task<void> closing = CloseConnection();
    co_await std::move(closing);
}

QCoro::Task<void> DataService::FinishInit()
{
    co_await UpdateHolidays();
    Q_EMIT Initialized();
    m_settings.SetCurrentVersion(m_environment.applicationVersion);
}

QCoro::Task<void> DataService::InitDb(BackupCallback backupCallback)
{
    if (std::exchange(m_loadedAhead, false) && m_connection && m_asyncConnection) {
        // Opened and loaded while the file was checked; the schema needed no update.
        StartupTimeline::Mark("loaded ahead");
        co_await FinishInit();
        co_return;
    }
    // A file that is no database is reported and left alone: no script may write into it.
    DatabaseFile::RecoverInterruptedCommit(DBPath());
    DatabaseFile::CheckIsDatabase(DBPath());
    m_connection = CreateConnection();
    StartupTimeline::Mark("connection opened");
    m_asyncConnection = co_await CreateAsyncConnection();
    StartupTimeline::Mark("worker connection opened");
    DatabaseFile::ProtectAgainstWriteAheadLogging(*m_connection);
    CheckConnection(false);
    InvalidateMetadata();
    std::optional<int> version = GetSchemaVersion();
    if (!version) {
        co_await LoadInMemory();
        version = DetermineDataModelVersion();
    }
    co_await UpdateDB(std::move(backupCallback), false, version);
    StartupTimeline::Mark("schema up to date");
    co_await LoadInMemory();
    StartupTimeline::Mark("loaded");
    co_await FinishInit();
}

QCoro::Task<void> DataService::OpenConnection()
{
    if (!m_connection) {
        m_connection = CreateConnection();
    }
    if (!m_asyncConnection) {
        m_asyncConnection = co_await CreateAsyncConnection();
    }
}

QCoro::Task<void> DataService::CloseConnection()
{
    // A worker of the repair or of the picture optimisation may be using the connection: closing
    // waits until that work has ended.
    auto entering = m_writes.Enter();
    co_await std::move(entering);
    const AsyncGate::Held held(m_writes);
    qCInfo(lcStore) << "Closing database connection";
    if (m_connection) {
        qCInfo(lcStore) << "Closing sync database connection";
        m_connection.reset();
    }
    if (m_asyncConnection) {
        qCInfo(lcStore) << "Closing async database connection";
        std::unique_ptr<AsyncDbConnection> async = std::move(m_asyncConnection);
        co_await async->Close();
    }
}

QCoro::Task<QString> DataService::ResetConnection(int version)
{
    if (version > SchemaScripts::LastSchemaVersion) {
        throw NewerDataModelError(version);
    }
    co_await CloseConnection();
    RestoreStep("reset-closed");
    QString name;
    if (QFileInfo::exists(DBPath())) {
        // The teacher's database stays "db" until the restored one is complete (FinishRestore).
        name = QString::fromUtf16(DatabaseFile::RestoreFileName);
        const QString work = QDir(m_environment.localFolder).filePath(name);
        if (!DatabaseFile::RemoveWithJournal(work)) {
            const QString failure = u"Cannot delete %1"_s.arg(work);
            qCWarning(lcStore).noquote() << failure;
            co_await OpenConnection();
            throw IoError(failure);
        }
        m_restorePath = work;
    }
    co_await OpenConnection();
    RestoreStep("reset-opened");
    const QStringList lines = GenerateExecutionLinesFromFile(false, 1, version);
    std::exception_ptr failure;
    try {
        QCoro::Task<void> building = ExecuteLinesAsync(*m_asyncConnection, lines, std::nullopt);
        co_await std::move(building);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!m_restorePath.isEmpty()) {
            co_await AbandonRestore();
        }
        std::rethrow_exception(failure);
    }
    RestoreStep("reset-built");
    co_return name;
}

QCoro::Task<void> DataService::AbandonRestore()
{
    co_await CloseConnection();
    const QString work = m_restorePath;
    m_restorePath.clear();
    if (!DatabaseFile::RemoveWithJournal(work)) {
        // The next start removes it; "db" is untouched either way.
        qCWarning(lcStore).noquote() << u"Cannot delete %1"_s.arg(work);
    }
    co_await OpenConnection();
}

QCoro::Task<void> DataService::FinishRestore()
{
    if (m_restorePath.isEmpty()) {
        co_return;
    }
    co_await CloseConnection();
    RestoreStep("finish-closed");
    std::exception_ptr failure;
    try {
        DatabaseFile::ReplaceAtomically(m_restorePath, DBPath());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Memory may already hold the restored rows: it follows the old database again.
        co_await AbandonRestore();
        co_await LoadInMemory();
        std::rethrow_exception(failure);
    }
    m_restorePath.clear();
    RestoreStep("finish-renamed");
    co_await OpenConnection();
    RestoreStep("finish-reopened");
}

QCoro::Task<void> DataService::ReconnectToDBBackup(QString name)
{
    if (!m_restorePath.isEmpty()) {
        co_await AbandonRestore();
        co_return;
    }
    co_await CloseConnection();
    const QString copy = QDir(m_environment.temporaryFolder).filePath(name);
    std::exception_ptr failure;
    if (!name.isEmpty() && QFileInfo::exists(copy)) {
        try {
            DatabaseFile::CopyOverAtomically(copy, DBPath());
            QFile::remove(copy);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    co_await OpenConnection();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> DataService::DeleteDatabase()
{
    co_await CloseConnection();
    const QString path = DBPath();
    if (!QFileInfo::exists(path)) {
        co_await OpenConnection();
        co_await LoadInMemory();
        co_return;
    }
    // The empty database is built under the restore's work name and takes the place of "db" in one
    // rename once it is complete: a crash on the way leaves the old data, which the next start
    // opens, and never a half-built file that no start can open.
    const QString work =
        QDir(m_environment.localFolder).filePath(QString::fromUtf16(DatabaseFile::RestoreFileName));
    std::exception_ptr failure;
    QString replaceError;
    if (!DatabaseFile::RemoveWithJournal(work)) {
        replaceError = Resources::Format(Resources::FileCannotDelete(), work);
    } else {
        m_restorePath = work;
        try {
            QCoro::Task<void> opening = OpenConnection();
            co_await std::move(opening);
            const QStringList lines = GenerateExecutionLinesFromFile(false, 1, std::nullopt);
            QCoro::Task<void> building = ExecuteLinesAsync(*m_asyncConnection, lines, std::nullopt);
            co_await std::move(building);
            DatabaseFile::ProtectAgainstWriteAheadLogging(*m_connection);
            QCoro::Task<void> closing = CloseConnection();
            co_await std::move(closing);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            try {
                DatabaseFile::ReplaceAtomically(work, path);
            } catch (const Error& error) {
                replaceError = error.Message();
            }
        }
        if (failure || !replaceError.isEmpty()) {
            QCoro::Task<void> abandoning = AbandonRestore();
            co_await std::move(abandoning);
        }
        m_restorePath.clear();
    }
    if (failure) {
        QCoro::Task<void> loading = LoadInMemory();
        co_await std::move(loading);
        std::rethrow_exception(failure);
    }
    if (!replaceError.isEmpty()) {
        const QString caption = Resources::SyncImportFailedCaption();
        const QString text = Resources::FileInUse() + u'\n' + replaceError;
        co_await ShowMessage(caption, text);
        co_await OpenConnection();
        co_await LoadInMemory();
        co_return;
    }
    m_settings.SetDatabaseHasBeenDeleted(true);
    co_await OpenConnection();
    co_await LoadInMemory();
}

QStringList DataService::GenerateExecutionLinesFromFile(bool includeDemoData, int beginAtPass,
                                                        std::optional<int> stopAtPass) const
{
    return m_scripts.GenerateExecutionLinesFromFile(includeDemoData, beginAtPass, stopAtPass,
                                                    m_settings.DemoDataDeleted(), m_settings.Language());
}

QCoro::Task<void> DataService::ExecuteLinesAsync(AsyncDbConnection& connection, QStringList lines,
                                                 std::optional<int> importedVersion)
{
    // Errors come back as a value: an exception thrown through co_await inside try trips GCC 12.
    auto work = [lines, importedVersion](DbConnection& c) -> std::optional<ScriptError> {
        try {
            SchemaScripts::ExecuteLines(c, lines, importedVersion);
            return std::nullopt;
        } catch (const ScriptError& e) {
            return e;
        }
    };
    QCoro::Task<std::optional<ScriptError>> run = connection.Run(work);
    const std::optional<ScriptError> failure = co_await std::move(run);
    if (!failure) {
        co_return;
    }
    // The run has been rolled back as a whole; report it with every version we know of.
    InvalidateMetadata();
    const std::optional<int> schema = GetSchemaVersion();
    const std::optional<int> determined = DetermineDataModelVersion();
    const int settingsVersion = m_settings.DataModelVersion();
    qCCritical(lcStore).noquote()
        << u"ExecuteLines failed at line %1 importedVersion=%2, currentDataModelVersion=%3, "
           "settingsDataModelVersion=%4, schemaVersion=%5, dataModelVersion=%6: %7"_s
               .arg(failure->Line(), OptionalText(importedVersion))
               .arg(SchemaScripts::CurrentDataModelVersion)
               .arg(settingsVersion)
               .arg(OptionalText(schema), OptionalText(determined), failure->Message());
    const QString message =
        Resources::Format(Resources::DatabaseMigrationErrorMessage(), OptionalText(importedVersion),
                          QString::number(SchemaScripts::CurrentDataModelVersion),
                          QString::number(settingsVersion), OptionalText(schema), OptionalText(determined));
    const QString caption = Resources::DatabaseMigrationErrorCaption();
    const QString text = message + u'\n' + failure->Message() + u'\n' + u"at line: "_s + failure->Line();
    co_await ShowMessage(caption, text);
    throw *failure;
}

QCoro::Task<void> DataService::UpdateDB(BackupCallback backupCallback, bool forced,
                                        std::optional<int> importedVersion)
{
    qCInfo(lcStore) << "UpdateDB started";
    const int w = importedVersion ? *importedVersion : m_settings.DataModelVersion();
    qCInfo(lcStore) << "Imported version:" << w;
    // Data of a newer data model would be relabelled as ours and lose what that version stored.
    if (forced && importedVersion && *importedVersion > SchemaScripts::LastSchemaVersion) {
        throw NewerDataModelError(*importedVersion);
    }
    QString reason;
    if (forced) {
        reason = u"forcedbupdate"_s;
    } else if (w > SchemaScripts::CurrentDataModelVersion - 1) {
        co_return;
    } else {
        reason = u"dbupdate_from_%1_to_%2"_s.arg(w).arg(SchemaScripts::CurrentDataModelVersion);
    }
    qCInfo(lcStore).noquote() << u"Backing up database before update, reason: %1"_s.arg(reason);
    if (backupCallback) {
        QCoro::Task<void> backup = backupCallback(reason, false);
        co_await std::move(backup);
    }
    int beginAtPass = 2;
    if (!(forced && !importedVersion)) {
        // The passes up to the imported version are in the data already (a restore built exactly
        // those before the import); only the later ones run, and none when there is none.
        beginAtPass = std::max(importedVersion.value_or(0) + 1, 2);
    }
    qCInfo(lcStore) << "Beginning database update at version:" << beginAtPass;
    // A backup closes and reopens the connections; take the one that is open now.
    co_await OpenConnection();
    const QStringList lines = GenerateExecutionLinesFromFile(false, beginAtPass, std::nullopt);
    co_await ExecuteLinesAsync(*m_asyncConnection, lines, importedVersion);
    if (w != 0 && w < SchemaScripts::CurrentDataModelVersion) {
        const QString caption = Resources::DBUpdateDialogTitle();
        const QString text = Resources::DBUpdateDialogMessage();
        co_await ShowMessage(caption, text);
    }
    m_settings.SetDataModelVersion(SchemaScripts::CurrentDataModelVersion);
    InvalidateMetadata();
}

std::optional<int> DataService::GetSchemaVersion() const
{
    for (const Metadata& row : *m_tables.metadata.Get()) {
        if (row.title == u"schema"_s) {
            if (!row.content) {
                return std::nullopt;
            }
            bool ok = false;
            const int value = row.content->trimmed().toInt(&ok);
            return ok ? std::optional<int>(value) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<int> DataService::DetermineDataModelVersion()
{
    if (const auto schema = GetSchemaVersion()) {
        return schema;
    }
    // Each test looks for data only a later data model can hold.
    const auto students = m_tables.students.Get();
    if (std::any_of(students->begin(), students->end(), [](const Student& s) { return s.gender != 0; })) {
        return 13;
    }
    const auto appointments = m_tables.appointments.Get();
    if (std::any_of(appointments->begin(), appointments->end(),
                    [](const Appointment& a) { return a.oneNotePage && !a.oneNotePage->isEmpty(); })) {
        return 12;
    }
    const auto rules = m_tables.appointmentRules.Get();
    const auto current = m_tables.currentCourses.Get();
    if (std::any_of(appointments->begin(), appointments->end(),
                    [](const Appointment& a) { return a.isDouble == true; }) ||
        std::any_of(rules->begin(), rules->end(), [](const AppointmentRule& r) { return r.isDouble; }) ||
        std::any_of(current->begin(), current->end(), [](const Course& c) { return c.isHidden; })) {
        return 11;
    }
    // Without data that tells, the tables themselves show how far the schema got. Guessing lower
    // would run blocks again that the database has already had: rebuilding Student once more drops
    // the students' remarks, and adding a column twice fails the whole update.
    return SchemaVersionFromStructure();
}

std::optional<int> DataService::SchemaVersionFromStructure()
{
    if (!m_connection) {
        return std::nullopt;
    }
    const auto count = [this](const QString& sql, const QVariantList& parameters) {
        try {
            return m_connection->ExecuteScalar(sql, parameters).value_or(0).toInt();
        } catch (const DatabaseError&) {
            return 0;
        }
    };
    const auto hasTable = [&](const char* table) {
        return count(u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"_s,
                     {QString::fromLatin1(table)}) > 0;
    };
    const auto hasColumn = [&](const char* table, const char* column, bool notNull = false) {
        return count(u"SELECT count(*) FROM pragma_table_info(?) WHERE name = ? AND \"notnull\" >= ?"_s,
                     {QString::fromLatin1(table), QString::fromLatin1(column), notNull ? 1 : 0}) > 0;
    };
    // Newest first: each feature came with the schema pass named.
    if (hasColumn("Student", "gender")) {
        return 13;
    }
    if (hasColumn("Appointment", "oneNotePage")) {
        return 12;
    }
    if (hasTable("Metadata") || hasColumn("Appointment", "isDouble")) {
        return 11;
    }
    if (hasColumn("Contact", "contactName", true)) {
        return 10;
    }
    if (hasTable("ChecklistType")) {
        return 8;
    }
    if (hasTable("CourseAncestry")) {
        return 7;
    }
    if (hasColumn("Student", "remark")) {
        return 6;
    }
    return std::nullopt;
}

QList<Appointment> DataService::GetAppointmentsFromDb()
{
    return MixedTimeFormat::ReadTableTolerant<Appointment>(Sync());
}

QList<AppointmentRule> DataService::GetAppointmentRulesFromDb()
{
    return MixedTimeFormat::ReadTableTolerant<AppointmentRule>(Sync());
}

QList<Course> DataService::GetCoursesFromDb(bool all)
{
    QList<Course> courses = TableMapping::Table<Course>(Sync());
    if (all) {
        return courses;
    }
    QSet<std::int32_t> continued;
    for (const CourseAncestry& link : TableMapping::Table<CourseAncestry>(Sync())) {
        continued.insert(link.parentId);
    }
    courses.removeIf([&](const Course& course) { return continued.contains(course.id); });
    return courses;
}

void DataService::RemoveDemoData()
{
    // Each demo course goes with all its terms and everything that hangs on them.
    const auto courses = m_tables.courses.Get();
    for (const Course& course : *courses) {
        if (course.demoData) {
            DeleteCourse(course.id, false);
        }
    }
    for (const Student& student :
         TableMapping::Query<Student>(Sync(), u"SELECT id FROM Student WHERE demoData = 1"_s)) {
        DeleteObject(student);
    }
}

void RegisterDemoDataEvents(EventDispatch& dispatch)
{
    dispatch.On<V1::DemoDataRemoved>([](DataService& s, const V1::DemoDataRemoved&) { s.RemoveDemoData(); });
}

DbConnection& DataService::Sync()
{
    if (!m_connection) {
        throw InvalidOperationError(u"The database is closed"_s);
    }
    return *m_connection;
}

std::optional<MemoryImage> DataService::MirroredImage() const
{
    // A write holding the gate may run on a worker through the connection; only after the gate the
    // connection is free to look at.
    if (m_writes.IsHeld() || !m_connection || m_connection->TransactionDepth() > 0 ||
        PendingOperationCount() > 0 || !m_tables.Complete()) {
        return std::nullopt;
    }
    MemoryImage image = m_tables.Image();
    image.connectionChanges = m_connection->Raw().getTotalChanges();
    // A refresh that began while the lists were taken may have replaced some of them.
    if (!m_tables.Complete() || m_tables.Generation() != image.generation) {
        return std::nullopt;
    }
    return image;
}

bool DataService::StillMirrors(const MemoryImage& image) const
{
    const std::optional<MemoryImage> now = MirroredImage();
    return now && now->generation == image.generation && now->connectionChanges == image.connectionChanges;
}

void DataService::InvalidateMetadata()
{
    if (!m_connection) {
        m_tables.metadata.Set({});
        return;
    }
    m_tables.InvalidateMetadata(*m_connection);
}

void DataService::InvalidateAll(DbConnection* connection)
{
    DbConnection& c = connection ? *connection : Sync();
    if (&c == m_connection.get() && c.TransactionDepth() > 0) {
        // The lists now hold rows that a rollback can still take back.
        m_refreshedInsideTransaction = true;
    }
    m_tables.InvalidateAll(c);
    ClearPendingOperations();
}

DataService::LoadJobFunction DataService::LoadJob(std::shared_ptr<const KnownPlainTexts> known,
                                                  bool attendancesLater)
{
    MemoryTables* tables = &m_tables;
    FieldKeyCache* keys = m_fieldKeys.get();
    return [tables, known = std::move(known), keys, begins = m_environment.loadBegins,
            attendancesLater](DbConnection& c) {
        StartupTimeline::Mark("load begun");
        if (begins) {
            begins();
        }
        // The key cache is opened and written here, on the worker: both cost a strong key
        // derivation and a file.
        std::optional<QString> password;
        if (keys) {
            tables->InvalidateMetadata(c);
            const EncryptionState state = FieldCipher::GetEncryptionState(*tables->metadata.Get());
            if (state.IsEncrypted) {
                password = state.EncryptionId.value_or(QString());
                keys->Open(*password);
            }
        }
        // An encrypted store decrypts its attendances as it loads them: they come with the rest.
        tables->InvalidateAll(c, known.get(), attendancesLater && !password);
        if (password) {
            keys->Save();
        }
        StartupTimeline::Mark("load done");
    };
}

void DataService::LeaveAttendancesForLater()
{
    // The read of an earlier open has ended, as the close before this open waited for it: this
    // open's read is begun anew.
    Q_ASSERT(!m_loadingAttendances || m_loadingAttendances->isReady());
    m_loadingAttendances.reset();
    m_attendancesComing = true;
    // Every write waits behind the read: it patches memory's attendances, which the read replaces,
    // and the GUI thread, which applies it, never waits for the held list. Nothing has written
    // before the open, so the gate is taken at once.
    QCoro::Task<void> entering = m_writes.Enter();
    Q_ASSERT(entering.isReady());
    // A program that never presents a frame (offscreen, without a window) is not held for long.
    QTimer::singleShot(AttendancesFallback, this, &DataService::BeginAttendances);
}

void DataService::BeginAttendances()
{
    if (m_attendancesComing && !m_loadingAttendances) {
        m_loadingAttendances.emplace(LoadAttendancesLater());
    }
}

QCoro::Task<void> DataService::LoadAttendancesLater()
{
    const QPointer<DataService> self(this);
    MemoryTables* tables = &m_tables;
    // Twice at most on the worker; the GUI thread never reads them itself, which would hold it
    // for the longest table's read.
    for (int attempt = 0; attempt < 2 && tables->AttendancesLater() && m_asyncConnection; ++attempt) {
        try {
            QCoro::Task<void> loading = m_asyncConnection->RunInReadTransaction([tables](DbConnection& c) {
                tables->LoadAttendances(c);
                StartupTimeline::Mark("attendances loaded");
            });
            co_await std::move(loading);
        } catch (const std::exception& error) {
            qCWarning(lcStore) << "The attendances could not be loaded on the worker:" << error.what();
        }
        if (!self) {
            co_return;
        }
    }
    if (tables->AttendancesLater()) {
        tables->GiveUpAttendances();
    }
    m_attendancesComing = false;
    m_writes.Leave();
    Q_EMIT AttendancesLoaded();
    // Not reset here: this coroutine's own frame is in it (the next open resets it).
}

QCoro::Task<void> DataService::AttendancesIn()
{
    if (m_attendancesComing) {
        co_await AwaitSignal(this, &DataService::AttendancesLoaded);
    }
}

void DataService::TellLoadBegun()
{
    if (m_holdLoadBegun) {
        m_loadBegunHeld = true;
    } else {
        Q_EMIT LoadBegun();
    }
}

QCoro::Task<void> DataService::LoadInMemory(std::shared_ptr<const KnownPlainTexts> known)
{
    if (!m_asyncConnection) {
        throw InvalidOperationError(u"The database is closed"_s);
    }
    const QPointer<DataService> self(this);
    QCoro::Task<void> loading = m_asyncConnection->RunInReadTransaction(LoadJob(std::move(known)));
    TellLoadBegun();
    co_await std::move(loading);
    if (!self) {
        co_return;
    }
    ClearPendingOperations();
}

void DataService::Invalidate(const DataOperation& operation)
{
    Invalidate(QList<DataOperation>{operation});
}

void DataService::Invalidate(QList<DataOperation> operations)
{
    m_tables.Invalidate(std::move(operations), Sync());
}

void DataService::InvalidateNecessaryTables()
{
    QList<DataOperation> operations;
    {
        QMutexLocker lock(&m_operationsMutex);
        operations = m_pendingOperations;
    }
    if (m_connection && m_connection->TransactionDepth() > 0) {
        m_refreshedInsideTransaction = true;
    }
    Invalidate(operations);
    // Only what was mirrored leaves the queue; a failed mirror keeps it for the next commit.
    QMutexLocker lock(&m_operationsMutex);
    m_pendingOperations.remove(0, std::min(operations.size(), m_pendingOperations.size()));
}

void DataService::ClearPendingOperations()
{
    QMutexLocker lock(&m_operationsMutex);
    m_pendingOperations.clear();
}

void DataService::Record(DbConnection& connection, DataOperation operation)
{
    if (connection.TransactionDepth() > 0) {
        QMutexLocker lock(&m_operationsMutex);
        m_pendingOperations.append(std::move(operation));
    } else {
        Invalidate(operation);
    }
}

void DataService::BeginTransaction()
{
    if (Sync().TransactionDepth() == 0) {
        m_refreshedInsideTransaction = false;
    }
    Sync().BeginTransaction();
}

void DataService::Commit()
{
    Sync().Commit();
    if (Sync().TransactionDepth() == 0) {
        m_refreshedInsideTransaction = false;
        RunAfterCommit();
        InvalidateNecessaryTables();
    }
}

void DataService::AfterCommit(std::function<void()> action)
{
    if (m_connection && m_connection->TransactionDepth() > 0) {
        m_afterCommit.append(std::move(action));
    } else {
        action();
    }
}

void DataService::RunAfterCommit()
{
    for (const std::function<void()>& action : std::exchange(m_afterCommit, {})) {
        action();
    }
}

void DataService::Rollback()
{
    m_afterCommit.clear();
    Sync().Rollback();
    // What the rolled-back work wrote is gone from the database, so it never reaches memory.
    ClearPendingOperations();
    if (m_refreshedInsideTransaction) {
        m_refreshedInsideTransaction = false;
        InvalidateAll();
    }
}

} // namespace vellora
