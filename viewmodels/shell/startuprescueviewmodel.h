#pragma once

#include "startupbackuplistmodel.h"

#include "viewmodels/common/command.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace vellora {

// What the start's rescue does with the files; each runs its file work off the GUI thread.
struct StartupRescueServices
{
    struct Found
    {
        // The folder looked in; empty when the program has none.
        QString folder;
        std::vector<StartupBackupListModel::Entry> backups;
    };
    // The backups and sync files of the backup folder.
    std::function<QCoro::Task<Found>()> findBackups;
    // Copies the database that cannot be used beside it; answers the copy's path, empty when there
    // is no database file.
    std::function<QCoro::Task<QString>()> keepAside;
    // Restores the backup or sync file through the program's restore, which asks before it
    // replaces anything; true when the data were replaced.
    std::function<QCoro::Task<bool>(QString path)> restore;
    // Lets the teacher pick a backup or sync file and restores it, as the settings' restore does.
    std::function<QCoro::Task<bool>()> restorePicked;
    // Whether a backup password is set, and the settings' dialog that sets it.
    std::function<bool()> hasPassword;
    std::function<QCoro::Task<void>()> changePassword;
    // Runs the start again on the restored database.
    std::function<QCoro::Task<void>()> startAgain;
};

// The start's way out when the database cannot be checked or opened: the backups found, the newest
// first, a backup or sync file to pick, and the password the backups are encrypted with. The
// damaged database is copied aside before the first restore, and the start runs again on what
// a restore put in its place.
class StartupRescueViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vellora::StartupBackupListModel* backups READ Backups CONSTANT)
    Q_PROPERTY(bool hasBackups READ HasBackups NOTIFY backupsChanged)
    Q_PROPERTY(QString folderText READ FolderText NOTIFY backupsChanged)
    Q_PROPERTY(QString emptyText READ EmptyText NOTIFY backupsChanged)
    Q_PROPERTY(QString keptAsideText READ KeptAsideText NOTIFY keptAsideChanged)
    Q_PROPERTY(bool busy READ IsBusy NOTIFY busyChanged)
    Q_PROPERTY(vellora::Command* restoreCommand READ RestoreCommand CONSTANT)
    Q_PROPERTY(vellora::Command* chooseFileCommand READ ChooseFileCommand CONSTANT)
    Q_PROPERTY(vellora::Command* passwordCommand READ PasswordCommand CONSTANT)

public:
    explicit StartupRescueViewModel(StartupRescueServices services, QObject* parent = nullptr);

    StartupBackupListModel* Backups() { return &m_backups; }
    bool HasBackups() const { return m_backups.rowCount() > 0; }
    QString FolderText() const;
    QString EmptyText() const;
    QString KeptAsideText() const;
    bool IsBusy() const { return m_busy; }
    Command* RestoreCommand() { return m_restore; }
    Command* ChooseFileCommand() { return m_chooseFile; }
    Command* PasswordCommand() { return m_password; }

    // Looks for the backups; called when the start has failed on the database.
    QCoro::Task<void> Load();
    // A backup or sync file handed to the program while it cannot start: offered first.
    void AddHandedFile(const QString& path);
    // Restores the backup of the row (the restore command's parameter).
    QCoro::Task<void> RestoreRow(int row);
    QCoro::Task<void> RestorePicked();

Q_SIGNALS:
    void backupsChanged();
    void keptAsideChanged();
    void busyChanged();

private:
    // Keeps the damaged file aside (once), then restores; starts again when the data were replaced.
    QCoro::Task<void> Rescue(std::function<QCoro::Task<bool>()> restoring);
    void SetBusy(bool busy);
    void UpdateCommands();

    StartupRescueServices m_services;
    StartupBackupListModel m_backups;
    QString m_folder;
    bool m_loaded = false;
    QString m_keptAside;
    bool m_busy = false;
    Command* m_restore = nullptr;
    Command* m_chooseFile = nullptr;
    Command* m_password = nullptr;
};

} // namespace vellora
