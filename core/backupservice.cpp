#include "backupservice.h"

#include "databasefile.h"
#include "dataservice.h"

#include "common/cipherdevices.h"
#include "common/datetime.h"
#include "common/stringextensions.h"
#include "contracts/iapplicationinfoservice.h"
#include "contracts/idownloadfolder.h"
#include "contracts/imessageboxservice.h"
#include "contracts/istorageservice.h"
#include "contracts/itoastservice.h"
#include "localization/resources.h"

#include <QLoggingCategory>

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
    if (m_settings.SyncPassword().isEmpty()) {
        co_return false;
    }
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
    std::unique_ptr<IStorageFileWrapper> backup;
    try {
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> creating =
            folder->CreateFileAsync(fileName, CreationCollisionOption::FailIfExists);
        backup = co_await std::move(creating);
    } catch (const Error& e) {
        if (e.Message() != u"File already exists"_s) {
            throw;
        }
    }
    if (!backup) {
        // The backup of that day and reason lies there already; it stays as it is. It was checked
        // when it was written: a backup that failed its check or its write is never left there.
        co_return CustomFolderOutcome::AlreadyThere;
    }
    QCoro::Task<void> writing = WriteBackupDbFile(database, *backup, u"BackupDbFileToCustomFolder"_s);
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
    try {
        // A second backup of the same day and reason gets " (1)" before the extension, and so on.
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> creating = downloads->CreateFileInDownloads(
            folderName, fileName, CreationCollisionOption::GenerateUniqueName);
        backup = co_await std::move(creating);
    } catch (const Error& e) {
        throw BackupError(e.Message(), true);
    }
    if (!backup) {
        throw BackupError(
            u"There is no downloads folder named \"%1\" to write the backup to."_s.arg(folderName), true);
    }
    QCoro::Task<void> writing = WriteBackupDbFile(database, *backup, u"BackupDbFileToDownloadsFolder"_s);
    co_await std::move(writing);
}

QCoro::Task<void> BackupService::WriteBackupDbFile(IStorageFileWrapper& database, IStorageFileWrapper& backup,
                                                   QString methodName)
{
    qCInfo(lcBackup).noquote() << u"%1: Writing backup DB file"_s.arg(methodName);
    // What was encrypted is hashed on the way, so the check compares the backup with exactly the
    // bytes it was made of, without holding the database in memory.
    std::shared_ptr<QIODevice> original;
    std::shared_ptr<HashingDevice> hashed;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::unique_ptr<QIODevice>> opening = database.OpenStreamForReadAsync();
        original = co_await std::move(opening);
        hashed = std::make_shared<HashingDevice>(original.get());
        // Written a piece at a time into a file that replaces the backup only once all of it is
        // written: a failed write leaves no half backup.
        QCoro::Task<qint64> encrypting = CipherInto(true, m_settings.SyncPassword(), hashed, backup);
        co_await std::move(encrypting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // An empty backup created for this write must not stay: the next backup of the day would
        // find it, keep it and report success.
        QCoro::Task<void> removing = DeleteQuietly(&backup);
        co_await std::move(removing);
        std::rethrow_exception(failure);
    }
    QCoro::Task<void> validating = ValidateBackupDbFile(hashed->Result(), hashed->Length(), backup);
    co_await std::move(validating);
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
        QCoro::Task<QByteArray> decrypting = RunOnWorker([encryption, password, encrypted, decrypted] {
            encryption->DecryptStream(password, *encrypted, *decrypted);
            return QByteArray();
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

QCoro::Task<bool> BackupService::PerformDbBackupsOnInit()
{
    if (IsLowerVersion(m_settings.SeenUpdateHistoryVersion(), ApplicationInfo().GetApplicationVersion())) {
        QCoro::Task<void> backup = BackupDbFile(BackupReason::Update, false);
        co_await std::move(backup);
        QCoro::Task<> pause = QCoro::sleepFor(std::chrono::seconds(1));
        co_await std::move(pause);
        co_return true;
    }
    const DateTime today = DateTime::Today().SpecifyKind(DateTimeKind::Unspecified);
    if (m_settings.LastAutomaticBackup() < today && m_settings.IsAutomaticDailyBackupActive()) {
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
