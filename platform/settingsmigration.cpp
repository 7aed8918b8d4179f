#include "settingsmigration.h"

#include <QUuid>

#include <exception>
#include <optional>

namespace vellora {

namespace {

// Each setting is saved on its own, so a start cut short in the middle of the step that moves the
// passwords to their encrypted form runs that step again over passwords it already moved. A moved
// password is known by its stored form decrypting under the id to the text its hash was made of.
std::optional<QString> MovedPassword(const IEncryptionService& encryption, const QString& id,
                                     const QString& stored, const QString& hash)
{
    if (id.isEmpty() || hash.isEmpty() || stored.isEmpty()) {
        return std::nullopt;
    }
    try {
        QString plain = encryption.Decrypt(id, stored);
        if (encryption.VerifyHash(hash, plain)) {
            return plain;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<void> SettingsMigration::Run(IVelloraSettingsService& settings,
                                         const IEncryptionService* encryption,
                                         DifferentPasswordsNotice showDifferentPasswords)
{
    const int layout = settings.SettingsVersion();

    // The passwords as the teacher typed them, whether or not an earlier start already moved them.
    const auto plainPassword = [&](const QString& stored, const QString& hash) {
        return encryption != nullptr
                   ? MovedPassword(*encryption, settings.Id(), stored, hash).value_or(stored)
                   : stored;
    };

    if (layout == 0) {
        const QString backupPassword = plainPassword(settings.BackupPassword(), settings.BackupPassword2());
        if (!backupPassword.isEmpty()) {
            const QString syncPassword = plainPassword(settings.SyncPassword(), settings.SyncPassword2());
            if (syncPassword.isEmpty()) {
                settings.SetSyncPassword(backupPassword);
            } else if (syncPassword != backupPassword && showDifferentPasswords) {
                co_await showDifferentPasswords();
            }
        }
    }

    if (layout < 2 && encryption != nullptr) {
        // The id of an earlier start that moved some of the passwords stays: what it encrypted
        // opens only with it.
        QString id = settings.Id();
        if (id.isEmpty()) {
            id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            settings.SetId(id);
        }
        struct Password
        {
            QString (IVelloraSettingsService::*stored)() const;
            QString (IVelloraSettingsService::*hash)() const;
            void (IVelloraSettingsService::*setStored)(const QString&);
            void (IVelloraSettingsService::*setHash)(const QString&);
        };
        const Password passwords[] = {
            {&IVelloraSettingsService::LoginPassword, &IVelloraSettingsService::LoginPassword2,
             &IVelloraSettingsService::SetLoginPassword, &IVelloraSettingsService::SetLoginPassword2},
            {&IVelloraSettingsService::BackupPassword, &IVelloraSettingsService::BackupPassword2,
             &IVelloraSettingsService::SetBackupPassword, &IVelloraSettingsService::SetBackupPassword2},
            {&IVelloraSettingsService::SyncPassword, &IVelloraSettingsService::SyncPassword2,
             &IVelloraSettingsService::SetSyncPassword, &IVelloraSettingsService::SetSyncPassword2},
        };
        for (const Password& password : passwords) {
            const QString stored = (settings.*password.stored)();
            if (MovedPassword(*encryption, id, stored, (settings.*password.hash)())) {
                continue;
            }
            // The hash goes first: until the encrypted form is stored, the plain one is still there.
            (settings.*password.setHash)(encryption->GetHash(stored));
            (settings.*password.setStored)(encryption->Encrypt(id, stored));
        }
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
