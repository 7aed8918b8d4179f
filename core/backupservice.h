#pragma once

#include "contracts/iencryptionservice.h"
#include "contracts/ivellorasettingsservice.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>

namespace vellora {

class DataService;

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
    // The localized text of a key; English when empty.
    std::function<QString(const QString& key)> text;
};

// Encrypted copies of the database file, written before risky steps and at start-up. Each copy is
// checked right after it is written by decrypting it in memory and comparing it with the database.
class BackupService
{
public:
    BackupService(DataService& data, IVelloraSettingsService& settings, const IEncryptionService& encryption,
                  BackupEnvironment environment);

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

private:
    // Answers the path written, or empty when nothing was written.
    QString BackupDbFileToCustomFolder(const QByteArray& database, const QString& fileName, bool* handled);
    QString BackupDbFileToDownloadsFolder(const QByteArray& database, const QString& fileName);
    void WriteBackupDbFile(const QByteArray& database, const QString& backupPath, const QString& methodName);
    // Throws when the backup does not decrypt to the database.
    void ValidateBackupDbFile(const QByteArray& database, const QString& backupPath);
    void HandleBackupDbFileException(const QString& reason, bool showToast, const QString& message,
                                     bool missingFolder);
    QString Text(const QString& key) const;

    DataService& m_data;
    IVelloraSettingsService& m_settings;
    const IEncryptionService& m_encryption;
    BackupEnvironment m_environment;
};

} // namespace vellora
