#include "backupservice.h"

#include "common/datetime.h"
#include "common/stringextensions.h"
#include "dataservice.h"
#include "localization/resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <qcoro/qcorotimer.h>

#include <chrono>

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
    // The file is read while no connection can write to it.
    QCoro::Task<void> closing = m_data.CloseConnection();
    co_await std::move(closing);
    const QString path = m_data.DBPath();
    if (!QFileInfo::exists(path)) {
        co_return;
    }
    std::optional<QString> failure;
    bool missingFolder = false;
    std::optional<QString> invalidBackup;
    bool written = false;
    if (!m_settings.SyncPassword().isEmpty()) {
        try {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                throw BackupError(u"Cannot read %1: %2"_s.arg(path, file.errorString()));
            }
            const QByteArray database = file.readAll();
            file.close();
            const QString fileName = BackupFileName(reason);
            bool handled = false;
            QString target = BackupDbFileToCustomFolder(database, fileName, &handled);
            if (!handled) {
                target = BackupDbFileToDownloadsFolder(database, fileName);
            }
            if (!target.isEmpty()) {
                try {
                    ValidateBackupDbFile(database, target);
                    written = true;
                } catch (const BackupMismatch& e) {
                    invalidBackup = e.Message();
                } catch (const Error& e) {
                    invalidBackup =
                        Resources::Format(Resources::BackupNotValid(), QFileInfo(target).fileName()) +
                        u"\n\n"_s + e.Message();
                }
            } else {
                // A backup of that name was there already; it stays as it is.
                written = true;
            }
        } catch (const BackupError& e) {
            failure = e.Message();
            missingFolder = e.MissingFolder();
        } catch (const Error& e) {
            failure = e.Message();
        }
    }
    if (invalidBackup) {
        // A backup that does not decrypt to the database is a failure, never reported as a success.
        qCCritical(lcBackup).noquote() << u"BackupDB %1: %2"_s.arg(reason, *invalidBackup);
        if (m_environment.showMessage) {
            QCoro::Task<void> shown = m_environment.showMessage(Resources::BackupFailed(), *invalidBackup);
            co_await std::move(shown);
        }
        failure = *invalidBackup;
    }
    if (failure) {
        HandleBackupDbFileException(reason, showToast, *failure, missingFolder);
    } else if (written && showToast && m_environment.showToast) {
        m_environment.showToast(QString(), Resources::BackupSuccessfull(), 5);
    }
    QCoro::Task<void> opening = m_data.OpenConnection();
    co_await std::move(opening);
}

QString BackupService::BackupDbFileToCustomFolder(const QByteArray& database, const QString& fileName,
                                                  bool* handled)
{
    const QString folder = m_settings.AutomaticDailyBackupFolderPath();
    *handled = !folder.isEmpty();
    if (folder.isEmpty()) {
        return {};
    }
    if (!QDir().mkpath(folder)) {
        throw BackupError(u"The backup folder %1 cannot be made"_s.arg(folder), true);
    }
    const QString target = QDir(folder).filePath(fileName);
    if (QFileInfo::exists(target)) {
        // "File already exists": the backup of that day and reason is there; leave it.
        return {};
    }
    WriteBackupDbFile(database, target, u"BackupDbFileToCustomFolder"_s);
    return target;
}

QString BackupService::BackupDbFileToDownloadsFolder(const QByteArray& database, const QString& fileName)
{
    const QString folder = m_environment.downloadsBackupFolder;
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        throw BackupError(u"The backup folder %1 cannot be made"_s.arg(folder), true);
    }
    // A second backup of the same day and reason gets " (1)" before the extension, and so on.
    const QString base = QFileInfo(fileName).completeBaseName();
    const QString suffix = QFileInfo(fileName).suffix();
    QString target = QDir(folder).filePath(fileName);
    for (int n = 1; QFileInfo::exists(target); ++n) {
        target = QDir(folder).filePath(u"%1 (%2).%3"_s.arg(base).arg(n).arg(suffix));
    }
    WriteBackupDbFile(database, target, u"BackupDbFileToDownloadsFolder"_s);
    return target;
}

void BackupService::WriteBackupDbFile(const QByteArray& database, const QString& backupPath,
                                      const QString& methodName)
{
    qCInfo(lcBackup).noquote() << u"%1: Writing backup DB file"_s.arg(methodName);
    const QByteArray encrypted = m_encryption.Encrypt(m_settings.SyncPassword(), database);
    QSaveFile file(backupPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(encrypted) != encrypted.size() || !file.commit()) {
        throw BackupError(u"Cannot write %1: %2"_s.arg(backupPath, file.errorString()));
    }
}

void BackupService::ValidateBackupDbFile(const QByteArray& database, const QString& backupPath)
{
    qCInfo(lcBackup) << "Validating backup DB file";
    QFile file(backupPath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw BackupError(u"Cannot read %1: %2"_s.arg(backupPath, file.errorString()));
    }
    const QString password = m_settings.SyncPassword();
    if (password.isEmpty()) {
        throw BackupError(u"LoadBackupFile: Empty legacy password"_s);
    }
    // Decrypted in memory only: the plain database never lands in a second file.
    const QByteArray decrypted = m_encryption.Decrypt(password, file.readAll());
    if (decrypted != database) {
        throw BackupMismatch(
            Resources::Format(Resources::BackupFailedWrongFilesize(),
                              StringExtensions::ToFileSize(static_cast<std::uint64_t>(database.size())),
                              StringExtensions::ToFileSize(static_cast<std::uint64_t>(decrypted.size()))));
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
    if (showToast && m_environment.showToast) {
        m_environment.showToast(Resources::AutomaticBackupFailed(), message, 9);
    }
}

QCoro::Task<bool> BackupService::PerformDbBackupsOnInit()
{
    if (IsLowerVersion(m_settings.SeenUpdateHistoryVersion(), m_environment.applicationVersion)) {
        QCoro::Task<void> backup = BackupDbFile(BackupReason::Update, false);
        co_await std::move(backup);
        QCoro::Task<> pause = QCoro::sleepFor(std::chrono::seconds(1));
        co_await std::move(pause);
        co_return true;
    }
    const DateTime today = DateTime::Today().SpecifyKind(DateTimeKind::Unspecified);
    if (m_settings.LastAutomaticBackup() < today && m_settings.IsAutomaticDailyBackupActive()) {
        QCoro::Task<void> backup = BackupDbFile(BackupReason::Daily, false);
        co_await std::move(backup);
        m_settings.SetLastAutomaticBackup(today);
        co_return true;
    }
    co_return false;
}

} // namespace vellora
