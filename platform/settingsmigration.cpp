#include "settingsmigration.h"

#include <QUuid>

namespace vellora {

QCoro::Task<void> SettingsMigration::Run(IVelloraSettingsService& settings,
                                         const IEncryptionService* encryption,
                                         DifferentPasswordsNotice showDifferentPasswords)
{
    const int layout = settings.SettingsVersion();

    if (layout == 0) {
        const QString backupPassword = settings.BackupPassword();
        if (!backupPassword.isEmpty()) {
            const QString syncPassword = settings.SyncPassword();
            if (syncPassword.isEmpty()) {
                settings.SetSyncPassword(backupPassword);
            } else if (syncPassword != backupPassword && showDifferentPasswords) {
                co_await showDifferentPasswords();
            }
        }
    }

    if (layout < 2 && encryption != nullptr) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        settings.SetId(id);
        const QString loginPassword = settings.LoginPassword();
        const QString backupPassword = settings.BackupPassword();
        const QString syncPassword = settings.SyncPassword();
        settings.SetLoginPassword2(encryption->GetHash(loginPassword));
        settings.SetBackupPassword2(encryption->GetHash(backupPassword));
        settings.SetSyncPassword2(encryption->GetHash(syncPassword));
        settings.SetLoginPassword(encryption->Encrypt(id, loginPassword));
        settings.SetBackupPassword(encryption->Encrypt(id, backupPassword));
        settings.SetSyncPassword(encryption->Encrypt(id, syncPassword));
    }

    if (layout < 4 && settings.CloudProvider() == 0) {
        settings.SetRefreshToken(QStringLiteral(""));
    }
    if (layout < 5 && settings.CloudProvider() == 1) {
        settings.SetRefreshToken(QStringLiteral(""));
    }
    if (layout < 6) {
        settings.SetProtectStartup(false);
        settings.SetLoginPassword(QStringLiteral(""));
        settings.SetLoginPassword2(QStringLiteral(""));
    }
    if (layout < 7) {
        settings.SetAutomaticDailyBackupFolderPath(QStringLiteral(""));
    }
    settings.SetSettingsVersion(CurrentLayout);

    if (!settings.NewScheduleMigrationDone()) {
        settings.SetCalendarMode(1);
        settings.SetNewScheduleMigrationDone(true);
    }
}

} // namespace vellora
