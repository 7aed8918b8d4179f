#include "backupservice.h"

#include "databasefile.h"
#include "dataservice.h"

#include "common/cipherdevices.h"
#include "common/datetime.h"
#include "common/runonworker.h"
#include "common/stringextensions.h"
#include "contracts/iapplicationinfoservice.h"
#include "contracts/idownloadfolder.h"
#include "contracts/imessageboxservice.h"
#include "contracts/istorageservice.h"
#include "contracts/itoastservice.h"
#include "localization/resources.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <exception>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcBackup, "vellora.backup")

namespace vellora {

namespace {

// A backup that cannot be written where it must go, or that is not what was meant to be written.
class BackupError : public Error
{
public:
    BackupError(const QString& message, bool missingFolder = false)
        : Error(message)
        , m_missingFolder(missingFolder)
    {}
    bool MissingFolder() const { return m_missingFolder; }

private:
    bool m_missingFolder;
};

// The decrypted backup differs from the database.
class BackupMismatch : public Error
{
public:
    using Error::Error;
};

// The written backup could not be read back and decrypted.
class InvalidBackup : public Error
{
public:
    InvalidBackup(QString backupName, const QString& message)
        : Error(message)
        , m_backupName(std::move(backupName))
    {}
    const QString& BackupName() const { return m_backupName; }

private:
    QString m_backupName;
};

// The name a backup is written under until it is whole and checked.
constexpr QStringView UnfinishedSuffix = u".part";
// The first bytes of every database file.
const QByteArray DatabaseHeader("SQLite format 3\0", 16);

} // namespace

QString BackupReasonWord(BackupReason reason)
{
    switch (reason) {
    case BackupReason::Daily:
        return u"daily"_s;
    case BackupReason::Manual:
        return u"manual"_s;
    case BackupReason::Update:
        return u"update"_s;
    case BackupReason::Restore:
        return u"restore"_s;
    }
    return u"manual"_s;
}

BackupService::BackupService(DataService& data, IVelloraSettingsService& settings,
                             const IEncryptionService& encryption, BackupEnvironment environment,
                             SyncFileServices syncFiles)
    : m_data(data)
    , m_settings(settings)
    , m_encryption(encryption)
    , m_environment(std::move(environment))
    , m_syncFiles(syncFiles)
{}

QString BackupService::BackupFileName(const QString& reason)
{
    return DateTime::Now().ToString(u"yyyyMMdd") + u'_' + reason + u".vellora"_s;
}

bool BackupService::IsLowerVersion(const QString& a, const QString& b)
{
    const QStringList left = a.split(u'.');
    const QStringList right = b.split(u'.');
    if (left.size() != right.size() || left.isEmpty()) {
        return false;
    }
    for (qsizetype i = 0; i < left.size(); ++i) {
        bool okLeft = false;
        bool okRight = false;
        const int l = left[i].toInt(&okLeft);
        const int r = right[i].toInt(&okRight);
        if (!okLeft || !okRight) {
            return false;
        }
        if (l != r) {
            return l < r;
        }
    }
    return false;
}

QCoro::Task<void> BackupService::BackupDbFile(BackupReason reason, bool showToast)
{
    QCoro::Task<void> backup = BackupDbFile(BackupReasonWord(reason), showToast);
    co_await std::move(backup);
}

QCoro::Task<void> BackupService::BackupDbFile(QString reason, bool showToast)
{
    QCoro::Task<bool> backingUp = BackupDatabase(std::move(reason), showToast);
    co_await std::move(backingUp);
}

QCoro::Task<bool> BackupService::BackupDatabase(QString reason, bool showToast)
{
    // Without the password no backup can be written (it is encrypted with it): the store is not
    // closed and the file not looked up for it. With the daily backup on, the default, every start of a
    // program without a password came here, and the start's database open waited for the lookups.
    if (m_settings.SyncPassword().isEmpty()) {
        co_return false;
    }
    // The file is read while no connection can write to it. A store found closed stays closed: the
    // backup at start runs before the database is opened, and opening it here only for the start to
    // open it again would open it twice.
    const bool wasOpen = m_data.Connection() != nullptr;
    QCoro::Task<void> closing = m_data.CloseConnection();
    co_await std::move(closing);
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> gettingLocal = Storage().GetLocalFolder();
    std::unique_ptr<IStorageFolderWrapper> local = co_await std::move(gettingLocal);
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> gettingDb =
        local->GetFileAsync(QString::fromUtf16(DatabaseFile::FileName));
    std::unique_ptr<IStorageFileWrapper> database = co_await std::move(gettingDb);
    if (!database) {
        co_return false;
    }
    QCoro::Task<bool> backingUp = BackupDbFile(*database, reason, showToast);
    const bool backedUp = co_await std::move(backingUp);
    if (wasOpen) {
        QCoro::Task<void> opening = m_data.OpenConnection();
        co_await std::move(opening);
    }
    co_return backedUp;
}

QCoro::Task<bool> BackupService::BackupDbFile(IStorageFileWrapper& database, QString reason, bool showToast)
{
    // BackupDatabase, its one caller, has already made sure there is a password.
    std::optional<QString> failure;
    bool missingFolder = false;
    std::optional<QString> invalidBackup;
    CustomFolderOutcome custom = CustomFolderOutcome::NotSet;
    const QString fileName = BackupFileName(reason);
    try {
        QCoro::Task<CustomFolderOutcome> toCustomFolder = BackupDbFileToCustomFolder(database, fileName);
        custom = co_await std::move(toCustomFolder);
        if (custom == CustomFolderOutcome::NotSet) {
            QCoro::Task<void> toDownloads = BackupDbFileToDownloadsFolder(database, fileName);
            co_await std::move(toDownloads);
        }
    } catch (const BackupMismatch& e) {
        invalidBackup = e.Message();
    } catch (const InvalidBackup& e) {
        invalidBackup =
            Resources::Format(Resources::BackupNotValid(), e.BackupName()) + u"\n\n"_s + e.Message();
    } catch (const BackupError& e) {
        failure = e.Message();
        missingFolder = e.MissingFolder();
    } catch (const Error& e) {
        failure = e.Message();
    }
    if (invalidBackup) {
        // A backup that does not decrypt to the database is a failure, never reported as a success.
        qCCritical(lcBackup).noquote() << u"BackupDB %1: %2"_s.arg(reason, *invalidBackup);
        QCoro::Task<void> shown = MessageBox().ShowAsync(*invalidBackup, Resources::BackupFailed());
        co_await std::move(shown);
        failure = *invalidBackup;
    }
    if (failure) {
        HandleBackupDbFileException(reason, showToast, *failure, missingFolder);
        co_return false;
    }
    if (showToast) {
        // Where nothing was written, nothing is said to have been written.
        if (custom == CustomFolderOutcome::AlreadyThere) {
            Toast().Show(QString(), Resources::Format(Resources::BackupAlreadyExists(), fileName),
                         ToastDuration::Long);
        } else {
            Toast().Show(QString(), Resources::BackupSuccessfull(), ToastDuration::Short);
        }
    }
    co_return true;
}

QCoro::Task<BackupService::CustomFolderOutcome>
BackupService::BackupDbFileToCustomFolder(IStorageFileWrapper& database, QString fileName)
{
    const QString path = m_settings.AutomaticDailyBackupFolderPath();
    if (path.isEmpty()) {
        co_return CustomFolderOutcome::NotSet;
    }
    std::unique_ptr<IStorageFolderWrapper> folder;
    try {
        // Creates the folder with its parents when missing.
        QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> gettingFolder =
            Storage().GetFolderFromPathAsync(path);
        folder = co_await std::move(gettingFolder);
    } catch (const Error& e) {
        throw BackupError(e.Message(), true);
    }
    if (!folder) {
        // The platform offers no such folder: no backup, and the default folder is not tried
        // either, since the user chose where backups go; the failure is said, not kept silent.
        throw BackupError(Resources::Format(Resources::BackupFolderUnreachable(), path), true);
    }
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> finding = folder->GetFileAsync(fileName);
    std::unique_ptr<IStorageFileWrapper> existing = co_await std::move(finding);
    if (existing) {
        QCoro::Task<bool> reading = IsReadableBackup(*existing);
        if (co_await std::move(reading)) {
            // The backup of that day and reason lies there already; it stays as it is.
            co_return CustomFolderOutcome::AlreadyThere;
        }
        // An empty or unreadable file of that name (a write cut short by a crash, or another
        // program's file) is no backup: the new one takes its place.
        qCWarning(lcBackup).noquote() << u"Replacing %1: it is no readable backup"_s.arg(existing->Path());
    }
    QCoro::Task<void> writing =
        WriteBackupDbFile(database, *folder, fileName, u"BackupDbFileToCustomFolder"_s);
    co_await std::move(writing);
    co_return CustomFolderOutcome::Written;
}

QCoro::Task<void> BackupService::BackupDbFileToDownloadsFolder(IStorageFileWrapper& database,
                                                               QString fileName)
{
    // Not every platform's storage has a downloads folder; without one the backup fails rather than
    // being reported as written.
    auto* downloads = dynamic_cast<IDownloadFolder*>(&Storage());
    if (!downloads) {
        throw BackupError(u"There is no downloads folder to write the backup to."_s, true);
    }
    const QString folderName = ApplicationInfo().GetAppName();
    std::unique_ptr<IStorageFileWrapper> backup;
    std::unique_ptr<IStorageFolderWrapper> folder;
    try {
        // A file of that name that is no readable backup is replaced; beside a real one, a second
        // backup of the same day and reason gets " (1)" before the extension, and so on.
        CreationCollisionOption collision = CreationCollisionOption::GenerateUniqueName;
        if (!folderName.isEmpty()) {
            QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> gettingFolder =
                downloads->GetDownloadsFolder(folderName);
            folder = co_await std::move(gettingFolder);
        }
        if (folder) {
            QCoro::Task<std::unique_ptr<IStorageFileWrapper>> finding = folder->GetFileAsync(fileName);
            std::unique_ptr<IStorageFileWrapper> existing = co_await std::move(finding);
            if (existing) {
                QCoro::Task<bool> reading = IsReadableBackup(*existing);
                if (!co_await std::move(reading)) {
                    qCWarning(lcBackup).noquote()
                        << u"Replacing %1: it is no readable backup"_s.arg(existing->Path());
                    collision = CreationCollisionOption::ReplaceExisting;
                }
            }
        }
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> creating =
            downloads->CreateFileInDownloads(folderName, fileName, collision);
        backup = co_await std::move(creating);
    } catch (const Error& e) {
        throw BackupError(e.Message(), true);
    }
    if (!backup || !folder) {
        throw BackupError(
            u"There is no downloads folder named \"%1\" to write the backup to."_s.arg(folderName), true);
    }
    QCoro::Task<void> writing =
        WriteBackupDbFile(database, *folder, backup->Name(), u"BackupDbFileToDownloadsFolder"_s);
    co_await std::move(writing);
}

QCoro::Task<void> BackupService::WriteBackupDbFile(IStorageFileWrapper& database,
                                                   IStorageFolderWrapper& folder, QString name,
                                                   QString methodName)
{
    qCInfo(lcBackup).noquote() << u"%1: Writing backup DB file"_s.arg(methodName);
    // Written under a name of its own and given its real name only when whole and checked: a crash
    // on the way leaves no file that a later start would take for the day's backup. What a crash
    // left of an earlier write goes first, with the temporary file its writing used.
    static const QRegularExpression unfinishedName(u"\\.vellora\\.part(\\.[A-Za-z0-9]{6})?$"_s);
    QCoro::Task<std::vector<std::unique_ptr<IStorageFileWrapper>>> listing = folder.GetFilesAsync(u"*"_s);
    for (std::unique_ptr<IStorageFileWrapper>& left : co_await std::move(listing)) {
        if (unfinishedName.match(left->Name()).hasMatch()) {
            QCoro::Task<void> removing = DeleteQuietly(left.get());
            co_await std::move(removing);
        }
    }
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> creating =
        folder.CreateFileAsync(name + UnfinishedSuffix.toString(), CreationCollisionOption::ReplaceExisting);
    std::unique_ptr<IStorageFileWrapper> unfinished = co_await std::move(creating);
    // What was encrypted is hashed on the way, so the check compares the backup with exactly the
    // bytes it was made of, without holding the database in memory.
    std::shared_ptr<QIODevice> original;
    std::shared_ptr<HashingDevice> hashed;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::unique_ptr<QIODevice>> opening = database.OpenStreamForReadAsync();
        original = co_await std::move(opening);
        hashed = std::make_shared<HashingDevice>(original.get());
        QCoro::Task<qint64> encrypting = CipherInto(true, m_settings.SyncPassword(), hashed, *unfinished);
        co_await std::move(encrypting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        QCoro::Task<void> removing = DeleteQuietly(unfinished.get());
        co_await std::move(removing);
        std::rethrow_exception(failure);
    }
    std::exception_ptr checkFailure;
    std::optional<QString> unreadable;
    try {
        QCoro::Task<void> validating = ValidateBackupDbFile(hashed->Result(), hashed->Length(), *unfinished);
        co_await std::move(validating);
    } catch (const InvalidBackup& e) {
        unreadable = e.Message();
    } catch (...) {
        // One that reads back to other bytes is kept under the backup's name for the user to judge.
        checkFailure = std::current_exception();
    }
    if (unreadable) {
        // Written but not readable back: it would never restore, so it takes no backup's name.
        QCoro::Task<void> removing = DeleteQuietly(unfinished.get());
        co_await std::move(removing);
        throw InvalidBackup(name, *unreadable);
    }
    // A file of that name that is no readable backup is replaced.
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> finding = folder.GetFileAsync(name);
    std::unique_ptr<IStorageFileWrapper> replaced = co_await std::move(finding);
    if (replaced) {
        QCoro::Task<void> removing = replaced->DeleteAsync();
        co_await std::move(removing);
    }
    QCoro::Task<void> naming = unfinished->Rename(name);
    co_await std::move(naming);
    if (checkFailure) {
        std::rethrow_exception(checkFailure);
    }
}

QCoro::Task<bool> BackupService::IsReadableBackup(IStorageFileWrapper& file)
{
    const QString password = m_settings.SyncPassword();
    try {
        QCoro::Task<std::unique_ptr<QIODevice>> opening = file.OpenStreamForReadAsync();
        std::shared_ptr<QIODevice> encrypted = co_await std::move(opening);
        const IEncryptionService* encryption = &m_encryption;
        QCoro::Task<QByteArray> decrypting = RunOnWorker([encryption, password, encrypted] {
            HashingDevice discarded;
            HeadKeepingDevice through(discarded, DatabaseHeader.size());
            encryption->DecryptStream(password, *encrypted, through);
            return through.Head();
        });
        co_return co_await std::move(decrypting) == DatabaseHeader;
    } catch (const std::exception& e) {
        qCInfo(lcBackup).noquote() << u"%1 does not decrypt: %2"_s.arg(file.Path(),
                                                                       QString::fromUtf8(e.what()));
        co_return false;
    }
}

QCoro::Task<void> BackupService::ValidateBackupDbFile(QByteArray databaseHash, qint64 databaseLength,
                                                      IStorageFileWrapper& backup)
{
    qCInfo(lcBackup) << "Validating backup DB file";
    auto decrypted = std::make_shared<HashingDevice>();
    try {
        const QString password = m_settings.SyncPassword();
        if (password.isEmpty()) {
            throw InvalidOperationError(u"LoadBackupFile: Empty legacy password"_s);
        }
        // Decrypted into a hash only: the plain database never lands in a second file.
        QCoro::Task<std::unique_ptr<QIODevice>> opening = backup.OpenStreamForReadAsync();
        std::shared_ptr<QIODevice> encrypted = co_await std::move(opening);
        const IEncryptionService* encryption = &m_encryption;
        QCoro::Task<void> decrypting = RunOnWorker([encryption, password, encrypted, decrypted] {
            encryption->DecryptStream(password, *encrypted, *decrypted);
        });
        co_await std::move(decrypting);
    } catch (const Error& e) {
        throw InvalidBackup(backup.Name(), e.Message());
    }
    if (decrypted->Length() != databaseLength || decrypted->Result() != databaseHash) {
        throw BackupMismatch(
            Resources::Format(Resources::BackupFailedWrongFilesize(),
                              StringExtensions::ToFileSize(static_cast<std::uint64_t>(databaseLength)),
                              StringExtensions::ToFileSize(static_cast<std::uint64_t>(decrypted->Length()))));
    }
}

void BackupService::HandleBackupDbFileException(const QString& reason, bool showToast, const QString& message,
                                                bool missingFolder)
{
    if (missingFolder) {
        qCCritical(lcBackup).noquote() << u"BackupDB %1: %2"_s.arg(reason, message);
    } else {
        qCWarning(lcBackup).noquote() << u"BackupDB %1: %2"_s.arg(reason, message);
    }
    if (showToast) {
        Toast().Show(Resources::AutomaticBackupFailed(), message, ToastDuration::Long);
    }
}

namespace {

bool UpdateBackupDue(IVelloraSettingsService& settings, const QString& applicationVersion)
{
    return BackupService::IsLowerVersion(settings.SeenUpdateHistoryVersion(), applicationVersion);
}

bool DailyBackupDue(IVelloraSettingsService& settings)
{
    const DateTime today = DateTime::Today().SpecifyKind(DateTimeKind::Unspecified);
    return settings.LastAutomaticBackup() < today && settings.IsAutomaticDailyBackupActive();
}

} // namespace

bool BackupService::BackupDueOnInit() const
{
    // Without the password the daily backup writes nothing (see BackupDatabase).
    return UpdateBackupDue(m_settings, ApplicationInfo().GetApplicationVersion()) ||
           (DailyBackupDue(m_settings) && !m_settings.SyncPassword().isEmpty());
}

QCoro::Task<bool> BackupService::PerformDbBackupsOnInit()
{
    if (UpdateBackupDue(m_settings, ApplicationInfo().GetApplicationVersion())) {
        QCoro::Task<void> backup = BackupDbFile(BackupReason::Update, false);
        co_await std::move(backup);
        QCoro::Task<> pause = QCoro::sleepFor(std::chrono::seconds(1));
        co_await std::move(pause);
        co_return true;
    }
    if (DailyBackupDue(m_settings)) {
        const DateTime today = DateTime::Today().SpecifyKind(DateTimeKind::Unspecified);
        QCoro::Task<bool> backup = BackupDatabase(BackupReasonWord(BackupReason::Daily), false);
        // Only a checked backup counts as the day's: after a failure the next start tries again.
        if (co_await std::move(backup)) {
            m_settings.SetLastAutomaticBackup(today);
        }
        co_return true;
    }
    co_return false;
}

} // namespace vellora
