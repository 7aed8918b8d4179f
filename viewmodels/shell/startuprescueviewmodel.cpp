/*
 * Offers the way out when the start fails on the database: it lists the backups found, restores
 * one by row or by picking, and runs the start again once data were replaced. Both restore paths
 * go through Rescue, which sets m_busy for the password, the copy aside and the restore, so the
 * commands sharing that condition stay off meanwhile. The services are awaited, and the view model
 * can be destroyed during a wait; members are therefore touched after one only when a QPointer
 * still holds it.
 */
#include "startuprescueviewmodel.h"

#include "viewmodels/common/assignandnotify.h"

#include "localization/localizedstrings.h"
#include "localization/resources.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace vellora {

StartupRescueViewModel::StartupRescueViewModel(StartupRescueServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // The condition reads m_busy at the moment it is asked, so a change of the flag reaches the
    // buttons only through UpdateCommands.
    auto idle = [this] { return !m_busy; };
    m_restore = new Command([this](const QVariant& row) { return RestoreRow(row.toInt()); }, idle, this);
    m_chooseFile = new Command([this] { return RestorePicked(); }, idle, this);
    m_password = new Command(
        [this]() -> QCoro::Task<void> {
            QCoro::Task<void> changing = m_services.changePassword();
            co_await std::move(changing);
        },
        idle, this);
}

QString StartupRescueViewModel::FolderText() const
{
    // Needs at least one row, while EmptyText needs none, so at most one of the two texts is
    // filled.
    if (!m_loaded || !HasBackups() || m_folder.isEmpty()) {
        return QString();
    }
    return Resources::Format(LocalizedStrings::Lookup(u"StartupRescueFolder"_s),
                             QDir::toNativeSeparators(m_folder));
}

QString StartupRescueViewModel::EmptyText() const
{
    // Before the first Load has finished the list is empty only because nobody has looked yet, so
    // no text claims that backups are missing.
    if (!m_loaded || HasBackups()) {
        return QString();
    }
    if (m_folder.isEmpty()) {
        return Resources::NoAutomaticBackupsFoundMessage();
    }
    return Resources::Format(LocalizedStrings::Lookup(u"StartupRescueNoBackups"_s),
                             QDir::toNativeSeparators(m_folder));
}

QString StartupRescueViewModel::KeptAsideText() const
{
    if (m_keptAside.isEmpty()) {
        return QString();
    }
    return Resources::Format(LocalizedStrings::Lookup(u"StartupRescueKeptAside"_s),
                             QDir::toNativeSeparators(m_keptAside));
}

QCoro::Task<void> StartupRescueViewModel::Load()
{
    QPointer<StartupRescueViewModel> self(this);
    QCoro::Task<StartupRescueServices::Found> finding = m_services.findBackups();
    StartupRescueServices::Found found = co_await std::move(finding);
    if (!self) {
        co_return;
    }
    // Folder, loaded flag and list are all set before the one signal, because hasBackups,
    // folderText and emptyText are read again on it together.
    m_folder = found.folder;
    m_loaded = true;
    m_backups.SetFound(std::move(found.backups));
    Q_EMIT backupsChanged();
}

void StartupRescueViewModel::AddHandedFile(const QString& path)
{
    // The text shows the bare file name, "school.bak" for "/home/a/school.bak", while the entry
    // keeps the whole path for the restore.
    m_backups.AddHanded(
        {Resources::Format(LocalizedStrings::Lookup(u"StartupRescueHanded"_s), QFileInfo(path).fileName()),
         path,
         {}});
    Q_EMIT backupsChanged();
}

QCoro::Task<void> StartupRescueViewModel::RestoreRow(int row)
{
    const StartupBackupListModel::Entry* entry = m_backups.At(row);
    if (entry == nullptr) {
        co_return;
    }
    // Copied because entry points into the list, which a Load or a handed file can change while
    // Rescue waits.
    const QString path = entry->Path;
    QCoro::Task<void> rescuing = Rescue([this, path] { return m_services.restore(path); });
    co_await std::move(rescuing);
}

QCoro::Task<void> StartupRescueViewModel::RestorePicked()
{
    QCoro::Task<void> rescuing = Rescue([this] { return m_services.restorePicked(); });
    co_await std::move(rescuing);
}

QCoro::Task<void> StartupRescueViewModel::Rescue(std::function<QCoro::Task<bool>()> restoring)
{
    // The commands check this already, but RestoreRow and RestorePicked are public and can be
    // called without them.
    if (m_busy) {
        co_return;
    }
    QPointer<StartupRescueViewModel> self(this);
    SetBusy(true);
    // Held until the busy flag is reset, so that success and failure take the same way out.
    std::exception_ptr failure;
    bool restored = false;
    try {
        // Every backup is encrypted: without a password the restore could only fail.
        if (!m_services.hasPassword()) {
            QCoro::Task<void> asking = m_services.changePassword();
            co_await std::move(asking);
        }
        // Asked again because the password dialog can end without a password; then nothing is
        // copied or restored.
        if (self && m_services.hasPassword()) {
            // A path from an earlier attempt means the damaged database is already copied. An
            // empty answer leaves the field empty, so the next attempt asks again. If the copying
            // throws, the restore below is not reached.
            if (m_keptAside.isEmpty()) {
                QCoro::Task<QString> keeping = m_services.keepAside();
                const QString kept = co_await std::move(keeping);
                if (self && !kept.isEmpty()) {
                    m_keptAside = kept;
                    Q_EMIT keptAsideChanged();
                }
            }
            if (self) {
                QCoro::Task<bool> running = restoring();
                restored = co_await std::move(running);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // Reset before the rethrow, or the three commands would stay disabled after a failed restore
    // and no other backup could be tried.
    SetBusy(false);
    if (failure) {
        // The command shows it; the damaged database is as it was.
        std::rethrow_exception(failure);
    }
    if (restored) {
        QCoro::Task<void> starting = m_services.startAgain();
        co_await std::move(starting);
        if (!self) {
            co_return;
        }
    }
    // A restore writes a backup of what it replaced; the list shows it.
    QCoro::Task<void> reloading = Load();
    co_await std::move(reloading);
}

void StartupRescueViewModel::SetBusy(bool busy)
{
    if (!AssignAndNotify(m_busy, busy, this, &StartupRescueViewModel::busyChanged)) {
        return;
    }
    UpdateCommands();
}

void StartupRescueViewModel::UpdateCommands()
{
    // The three share the idle condition; a further command built on it has to be raised here too.
    m_restore->raiseCanExecuteChanged();
    m_chooseFile->raiseCanExecuteChanged();
    m_password->raiseCanExecuteChanged();
}

} // namespace vellora
