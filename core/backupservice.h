#pragma once

#include "contracts/ibackupservice.h"
#include "contracts/iencryptionservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/metadata.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vellora {

class DataService;
class IApplicationInfoService;
class IMessageBoxService;
class IStorageFileWrapper;
class IStorageFolderWrapper;
class IStorageService;
class ISyncFolderService;
class IToastService;

// Why a database backup is written; the lower-case name is the word in the file name.
enum class BackupReason : std::int32_t
{
    Daily = 0,
    Manual = 1,
    Update = 2,
    Restore = 3
};
QString BackupReasonWord(BackupReason reason);

// What the backups need of the application around them.
struct BackupEnvironment
{
    // The default backup folder: the application's folder in the downloads folder.
    QString downloadsBackupFolder;
    QString applicationVersion; // four dotted numbers
    // A short notice (title, text, seconds shown).
    std::function<void(QString title, QString text, int seconds)> showToast;
    // A message box; completes when it has been closed.
    std::function<QCoro::Task<void>(QString caption, QString text)> showMessage;

    // Sets the sync step text and publishes the change.
    std::function<void(const QString& step)> setSyncStep;
    // A sync file or backup was restored: local data changed, pages told, home page shown.
    std::function<void()> fileRestore;
    // A backup could not be decrypted: the settings open on their sync tab.
    std::function<void()> decryptionFailed;
    // The device name written into every sync file; the host name when empty.
    QString deviceName;
    // How long a restore waits after the backup that protects it.
    std::chrono::milliseconds settleDelay{1000};
};

// What writing and reading sync files and restoring backups need besides the backups' own services.
struct SyncFileServices
{
    ISyncFolderService* syncFolders = nullptr;
    IStorageService* storage = nullptr;
    IApplicationInfoService* applicationInfo = nullptr;
    IMessageBoxService* messageBox = nullptr;
    IToastService* toast = nullptr;
};

// Encrypted copies of the database file, written before risky steps and at start-up. Each copy is
// checked right after it is written by decrypting it in memory and comparing it with the database.
// Also writes and reads sync files and restores database backups.
class BackupService : public IBackupService
{
public:
    BackupService(DataService& data, IVelloraSettingsService& settings, const IEncryptionService& encryption,
                  BackupEnvironment environment, SyncFileServices syncFiles = {});

    QCoro::Task<void> BackupDbFile(BackupReason reason, bool showToast);
    // Closes the database, writes the backup of "db", reopens it. Also the callback that runs before
    // a schema update. Failures are logged and, when asked, shown; they never reach the caller.
    QCoro::Task<void> BackupDbFile(QString reason, bool showToast);
    // The start-up backups: after a program update, else the daily one. True when one was tried.
    QCoro::Task<bool> PerformDbBackupsOnInit();

    // The file name of a backup written now for the reason: "yyyyMMdd_<reason>.vellora".
    static QString BackupFileName(const QString& reason);
    // Whether dotted version a is lower than b, component by component; false when either is no version.
    static bool IsLowerVersion(const QString& a, const QString& b);

    // Sync files and restores.
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
    CreateSyncFile(bool anonymize, bool report, std::unique_ptr<IStorageFileWrapper> target) override;
    QString GetSyncFilename(bool anonymize) override;
    QCoro::Task<bool> RestoreLocalSyncFile(IStorageFileWrapper& file) override;
    QCoro::Task<bool> Extract(QString syncFileName, bool confirm) override;
    QCoro::Task<bool> LoadBackupFile(IStorageFileWrapper* file) override;

    QCoro::Task<void> BackupSyncFile(IStorageFolderWrapper& syncFolder, IStorageFileWrapper& target,
                                     bool anonymize, bool report);
    QCoro::Task<void> WriteMetaData(IStorageFolderWrapper& syncFolder);
    QCoro::Task<bool> CheckValidFileSize(IStorageFileWrapper& file);
    QCoro::Task<bool> DecryptBackup(IStorageFileWrapper& encrypted, IStorageFileWrapper& target);
    QCoro::Task<std::pair<std::optional<MetaData>, bool>> ImportCheckMetadata(IStorageFolderWrapper& folder,
                                                                              bool confirm);
    QCoro::Task<void> RestoreSecurityCopy(QString name);
    // The metadata entry this program writes now.
    MetaData CurrentMetaData();

private:
    // Answers the path written, or empty when nothing was written.
    QString BackupDbFileToCustomFolder(const QByteArray& database, const QString& fileName, bool* handled);
    QString BackupDbFileToDownloadsFolder(const QByteArray& database, const QString& fileName);
    void WriteBackupDbFile(const QByteArray& database, const QString& backupPath, const QString& methodName);
    // Throws when the backup does not decrypt to the database.
    void ValidateBackupDbFile(const QByteArray& database, const QString& backupPath);
    void HandleBackupDbFileException(const QString& reason, bool showToast, const QString& message,
                                     bool missingFolder);

    void SetSyncStep(const QString& step);
    QCoro::Task<QByteArray> DecryptWithSyncPassword(QByteArray blob);
    ISyncFolderService& SyncFolders() const;
    IStorageService& Storage() const;
    IApplicationInfoService& ApplicationInfo() const;
    IMessageBoxService& MessageBox() const;
    IToastService& Toast() const;

    DataService& m_data;
    IVelloraSettingsService& m_settings;
    const IEncryptionService& m_encryption;
    BackupEnvironment m_environment;
    SyncFileServices m_syncFiles;
};

} // namespace vellora
