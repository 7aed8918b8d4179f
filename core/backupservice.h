#pragma once

#include "common/datetime.h"
#include "contracts/archiveentry.h"
#include "contracts/ibackupservice.h"
#include "contracts/iencryptionservice.h"
#include "contracts/istoragefilewrapper.h"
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
#include <vector>

namespace vellora {

class DataService;
class IEmailService;
class IFileOpenPickerService;
class IFileSavePickerService;
class IShareFileService;
class ISyncDialogs;
class IApplicationInfoService;
class IMessageBoxService;
class IStorageFileWrapper;
class IStorageFolderWrapper;
class IStorageService;
class ISyncFolderService;
class ISyncState;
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

// What the backups need of the application around them besides its services.
struct BackupEnvironment
{
    // The device name written into every sync file; the host name when empty.
    QString deviceName;
    // How long a restore waits after the backup that protects it.
    std::chrono::milliseconds settleDelay{1000};
};

// The services the backups, sync files and restores use. They are optional at construction (the
// store's own tests need none); a call that needs a missing one fails as a wiring fault.
struct SyncFileServices
{
    ISyncFolderService* syncFolders = nullptr;
    // The local folder with "db", the custom backup folder and, through IDownloadFolder, the
    // default backup folder.
    IStorageService* storage = nullptr;
    // The program's version and display name (the default backup folder's name).
    IApplicationInfoService* applicationInfo = nullptr;
    IMessageBoxService* messageBox = nullptr;
    IToastService* toast = nullptr;
    // Shows the steps of a run and follows up a restore or a backup that failed to decrypt.
    ISyncState* syncState = nullptr;
    // The user's backup commands: the progress and list dialogs, the pickers, mail and sharing.
    ISyncDialogs* dialogs = nullptr;
    IFileOpenPickerService* openPicker = nullptr;
    IFileSavePickerService* savePicker = nullptr;
    IEmailService* email = nullptr;
    IShareFileService* share = nullptr;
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
    // Whether PerformDbBackupsOnInit would back the database up now.
    bool BackupDueOnInit() const;

    // The file name of a backup written now for the reason: "yyyyMMdd_<reason>.vellora".
    static QString BackupFileName(const QString& reason);
    // Whether dotted version a is lower than b, component by component; false when either is no version.
    static bool IsLowerVersion(const QString& a, const QString& b);

    // Sync files and restores.
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
    CreateSyncFile(bool anonymize, bool report, std::unique_ptr<IStorageFileWrapper> target) override;
    QString GetSyncFilename(bool anonymize) override;
    QCoro::Task<bool> RestoreLocalSyncFile(IStorageFileWrapper& file) override;
    QCoro::Task<bool> Extract(QString syncFileName, bool confirm, QString shownName = QString()) override;
    QCoro::Task<bool> LoadBackupFile(IStorageFileWrapper* file) override;

    // One database backup or sync file of the local backup folder, as the list of local backups
    // shows it.
    struct LocalBackup
    {
        QString Text;
        DateTime LastWrite;
        std::unique_ptr<IStorageFileWrapper> File;
    };
    struct LocalBackups
    {
        // The folder looked in; empty when the program has none.
        QString FolderPath;
        // False when there is no such folder (nothing was ever backed up there).
        bool FolderFound = false;
        // In the order of the folder's listing.
        std::vector<LocalBackup> Entries;
    };
    // The backups and sync files of the local backup folder: the chosen one, else the program's
    // folder in the downloads.
    QCoro::Task<LocalBackups> ListLocalBackups();

    QCoro::Task<bool> LoadBackupFromFile(IStorageFileWrapper& file) override;
    QCoro::Task<bool> LoadBackupFrom() override;
    QCoro::Task<bool> LoadBackup() override;
    QCoro::Task<void> BackupSyncFileAs(bool anonymize) override;
    QCoro::Task<void> SendSyncFile(bool anonymize) override;
    QCoro::Task<void> ShareSyncFile(bool anonymize) override;
    int ShowSyncInProgressDialog() override;
    void CloseSyncInProgressDialog(int handle) override;

    // "Vellora_Backup" and today as "dd_MM_yyyy", for the anonymised file " - " and the word.
    static QString GetSyncFileSubjectForSharing(bool anonymize);
    // The entry of a database backup in the list of local backups; none when the date does not parse.
    static std::optional<QString> GetDisplayFilename(const DateTime& lastWriteTime, const QString& dateText,
                                                     const QString& reasonText);
    // The entry of a sync file in that list; none when its name carries no date.
    static std::optional<QString> GetSyncFileDisplayName(const QString& baseName);

    // Adds the metadata to the table files, zips, encrypts and writes them to the target.
    QCoro::Task<void> BackupSyncFile(std::vector<ArchiveEntry> files, IStorageFileWrapper& target,
                                     bool anonymize, bool report);
    void WriteMetaData(std::vector<ArchiveEntry>& files);
    QCoro::Task<bool> CheckValidFileSize(IStorageFileWrapper& file);
    // False, after telling the user, when the file is no sync file or the password does not fit.
    QCoro::Task<bool> DecryptBackup(IStorageFileWrapper& encrypted, IStorageFileWrapper& target,
                                    QString shownName);
    QCoro::Task<std::pair<std::optional<MetaData>, bool>> ImportCheckMetadata(IStorageFolderWrapper& folder,
                                                                              bool confirm);
    QCoro::Task<void> RestoreSecurityCopy(QString name);
    // The metadata entry this program writes now.
    MetaData CurrentMetaData();

private:
    // BackupDbFile(reason, showToast), answering whether a checked backup of the day and reason
    // lies in the backup folder afterwards.
    QCoro::Task<bool> BackupDatabase(QString reason, bool showToast);
    // Backs up the database file; failures are logged and, when asked, shown. True when a checked
    // backup lies in the folder afterwards (written now, or kept from earlier the same day).
    QCoro::Task<bool> BackupDbFile(IStorageFileWrapper& database, QString reason, bool showToast);
    enum class CustomFolderOutcome
    {
        NotSet,       // no custom folder: the default folder is used
        Written,      // written and checked
        AlreadyThere, // the backup of that name was there already and is kept
    };
    QCoro::Task<CustomFolderOutcome> BackupDbFileToCustomFolder(IStorageFileWrapper& database,
                                                                QString fileName);
    QCoro::Task<void> BackupDbFileToDownloadsFolder(IStorageFileWrapper& database, QString fileName);
    // Writes the backup into the folder under the name, replacing a file there that is no backup.
    QCoro::Task<void> WriteBackupDbFile(IStorageFileWrapper& database, IStorageFolderWrapper& folder,
                                        QString name, QString methodName);
    // Whether the file decrypts with the sync password to a database file.
    QCoro::Task<bool> IsReadableBackup(IStorageFileWrapper& file);
    // Throws when the backup does not decrypt to the database.
    QCoro::Task<void> ValidateBackupDbFile(QByteArray databaseHash, qint64 databaseLength,
                                           IStorageFileWrapper& backup);
    void HandleBackupDbFileException(const QString& reason, bool showToast, const QString& message,
                                     bool missingFolder);

    // Removing a working or unfinished file is best effort: a failure must not hide the outcome.
    static QCoro::Task<void> DeleteQuietly(IStorageFileWrapper* file);
    static QCoro::Task<void> DeleteQuietly(IStorageFolderWrapper* folder);

    // Encrypts or decrypts the input into the target a piece at a time on a worker thread, so
    // memory stays bounded whatever the size. The target is replaced only once all of it is
    // written and, when given, acceptHead agrees to its first 16 bytes; a refused head throws
    // DecryptionException and leaves the target as it was. Answers the bytes written.
    QCoro::Task<qint64> CipherInto(bool encrypt, QString password, std::shared_ptr<QIODevice> input,
                                   IStorageFileWrapper& target,
                                   std::function<bool(const QByteArray&)> acceptHead = {});
    QCoro::Task<qint64> CipherFileInto(bool encrypt, QString password, IStorageFileWrapper& source,
                                       IStorageFileWrapper& target,
                                       std::function<bool(const QByteArray&)> acceptHead = {});
    // The sync password, or DecryptionException when none is set (there is no unencrypted form).
    QString SyncPasswordToDecrypt() const;
    // What an encrypted file of whole cipher blocks says before it is decrypted: whether the
    // password fits it, and if not, whether it is ciphertext at all.
    enum class EncryptedFileVerdict
    {
        PasswordFits,
        PasswordWrong,
        NoCipherText,
    };
    QCoro::Task<EncryptedFileVerdict> JudgeEncryptedFile(IStorageFileWrapper& encrypted, QString password);
    void SetSyncStep(const QString& step);
    ISyncFolderService& SyncFolders() const;
    IStorageService& Storage() const;
    IApplicationInfoService& ApplicationInfo() const;
    IMessageBoxService& MessageBox() const;
    IToastService& Toast() const;
    ISyncState& State() const;
    ISyncDialogs& Dialogs() const;
    // Writes a sync file under the readable name into a new folder of the temporary folder.
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> PrepareSyncFileWithFriendlyName(QString name,
                                                                                      bool anonymize);
    // Sends (byMail) or shares a new sync file under its readable name; nothing during a sync run.
    QCoro::Task<void> HandOverSyncFile(bool anonymize, bool byMail);
    // The folder LoadBackup lists: the chosen backup folder, else the program's downloads folder.
    QString LocalBackupFolderPath();

    DataService& m_data;
    IVelloraSettingsService& m_settings;
    const IEncryptionService& m_encryption;
    BackupEnvironment m_environment;
    SyncFileServices m_syncFiles;
};

} // namespace vellora
