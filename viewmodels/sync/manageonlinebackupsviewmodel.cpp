/*
 * Lists the online backups and lets each row restore or delete its own file. LoadBackups() clears
 * the page, waits for the sync service and then fills in rows, an error or the not-signed-in
 * state. A row that has deleted its file reports this through the messenger, and the page answers
 * by dropping that row. Both sides suspend while they wait, so they check afterwards that their
 * object still exists.
 */
#include "manageonlinebackupsviewmodel.h"

#include "common/datetimeextensions.h"
#include "contracts/isyncservice.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"

#include "common/error.h"
#include "common/messageof.h"
#include "common/stringextensions.h"
#include "localization/resources.h"

#include <QLocale>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace vellora {

CloudFileViewModel::CloudFileViewModel(CloudFileServices services, CloudFile file, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_file(std::move(file))
    , m_downloadAndRestore([this] { return DownloadAndRestore(); }, {}, this)
    , m_delete([this] { return Delete(); }, {}, this)
{}

QString CloudFileViewModel::FileName() const
{
    // "vellora-sync-Home.vlsync" becomes "Home". The parts are removed wherever they occur in the
    // name, not just at its ends.
    return QString(m_file.Name).remove(u"vellora-sync-"_s).remove(u".vlsync"_s);
}

QString CloudFileViewModel::ModifiedDate() const
{
    // Converted only when the date is not already marked as local.
    const DateTime local = m_file.ModifiedDate.Kind() == DateTimeKind::Local
                               ? m_file.ModifiedDate
                               : m_file.ModifiedDate.ToLocalTime();
    const QDateTime shown = local.ToQDateTime();
    return DateTimeExtensions::ToNumericDate(shown.date()) + u' ' +
           DateTimeExtensions::ToTimeString(shown.time());
}

QString CloudFileViewModel::FileSize() const
{
    // A negative size counts as 0; cast directly, -1 would turn into the largest 64-bit number.
    return StringExtensions::ToFileSize(static_cast<std::uint64_t>(std::max<std::int64_t>(m_file.Size, 0)));
}

const QList<MenuItemViewModel*>& CloudFileViewModel::MenuItems()
{
    // Built on the first request and kept, so later calls return the same entries, which have this
    // row as their parent.
    if (m_menuItems.isEmpty()) {
        m_menuItems = {
            new MenuItemViewModel(Resources::DownloadAndRestore(), &m_downloadAndRestore, QVariant(), this),
            new MenuItemViewModel(Resources::Delete(), &m_delete, QVariant(), this),
        };
    }
    return m_menuItems;
}

QVariantList CloudFileViewModel::MenuItemObjects()
{
    return ObjectList(MenuItems());
}

QCoro::Task<void> CloudFileViewModel::DownloadAndRestore()
{
    QCoro::Task<void> restoring = m_services.sync.DownloadCloudFile(m_file.Id, m_file.Name);
    co_await std::move(restoring);
}

QCoro::Task<void> CloudFileViewModel::Delete()
{
    QPointer<CloudFileViewModel> self(this);
    // The services outlive the row, which may go while a question or the deletion is open.
    const CloudFileServices services = m_services;
    // Copied so that the argument for DeleteCloudFile lives in this coroutine and not in the row.
    const CloudFile file = m_file;
    QCoro::Task<int> asking = services.dialogs.ShowConfirmationDialog(
        Resources::DeleteCloudFileTitle(), Resources::Format(Resources::DeleteCloudFileMessage(), FileName()),
        Resources::Delete(), Resources::Cancel());
    // Only the answer 1 goes on to delete. The row is tested after the wait because it may have
    // gone while the question was open.
    if (co_await std::move(asking) != 1 || !self) {
        co_return;
    }
    QCoro::Task<bool> deleting = services.sync.DeleteCloudFile(file);
    // When the service returns false nothing is sent, and the row stays in the list.
    if (co_await std::move(deleting) && self) {
        services.messenger.Send(CloudFileDeletedMessage{self.data()});
    }
}

ManageOnlineBackupsViewModel::ManageOnlineBackupsViewModel(ManageOnlineBackupsServices services,
                                                           QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // The handler captures this, so the destructor has to unregister it.
    m_services.messenger.Register<CloudFileDeletedMessage>(
        this, [this](const CloudFileDeletedMessage& message) { CloudFileDeletedMessageReceived(message); });
}

ManageOnlineBackupsViewModel::~ManageOnlineBackupsViewModel()
{
    m_services.messenger.UnregisterAll(this);
}

QString ManageOnlineBackupsViewModel::Title() const
{
    return Resources::ManageOnlineBackups();
}

QCoro::Task<void> ManageOnlineBackupsViewModel::Init(QVariant)
{
    co_return;
}

QVariantList ManageOnlineBackupsViewModel::FileObjects() const
{
    return ObjectList(m_files);
}

void ManageOnlineBackupsViewModel::SetIsLoading(bool value)
{
    AssignAndNotify(m_isLoading, value, this, &ManageOnlineBackupsViewModel::isLoadingChanged);
}

void ManageOnlineBackupsViewModel::SetLoadError(const QString& value)
{
    AssignAndNotify(m_loadError, value, this, &ManageOnlineBackupsViewModel::loadErrorChanged);
}

void ManageOnlineBackupsViewModel::SetNotSignedIn(bool value)
{
    AssignAndNotify(m_notSignedIn, value, this, &ManageOnlineBackupsViewModel::notSignedInChanged);
}

void ManageOnlineBackupsViewModel::ReplaceFiles(QList<CloudFileViewModel*> files)
{
    // The new list is in place before the signals go out, so handlers that read the files see the
    // new rows while the old ones still exist.
    const QList<CloudFileViewModel*> old = std::exchange(m_files, std::move(files));
    Q_EMIT filesChanged();
    Q_EMIT hasFilesChanged();
    // A row's menu may still be closing; its entries go with the next turn of the event loop.
    for (CloudFileViewModel* file : old) {
        file->deleteLater();
    }
}

void ManageOnlineBackupsViewModel::loadBackups()
{
    // Not awaited: the page shows the loading state until the answer comes.
    LoadBackups();
}

QCoro::Task<void> ManageOnlineBackupsViewModel::LoadBackups()
{
    QPointer<ManageOnlineBackupsViewModel> self(this);
    // If a second load starts while the first waits, m_loads becomes 2; the first still holds 1
    // and drops its answer below.
    const int load = ++m_loads;
    // Kept by value: the page and this view model may be gone when the answer comes.
    ISyncService& sync = m_services.sync;
    ReplaceFiles({});
    SetLoadError(QString());
    SetNotSignedIn(false);
    SetIsLoading(true);
    std::vector<CloudFile> listed;
    QString failure;
    try {
        QCoro::Task<std::vector<CloudFile>> listing = sync.GetCloudFiles();
        listed = co_await std::move(listing);
    } catch (const std::exception& error) {
        // Kept as text rather than handled here, so that a failure passes the same check for an
        // outdated load as an answer does.
        failure = MessageOf(error);
    }
    // The pointer must be tested first, since m_loads belongs to the object that may be gone. An
    // outdated load also leaves the loading state alone, as that now belongs to the newer load.
    if (!self || load != m_loads) {
        co_return;
    }
    QList<CloudFileViewModel*> files;
    if (failure.isEmpty()) {
        for (const CloudFile& file : listed) {
            std::unique_ptr<CloudFileViewModel> row = m_services.createCloudFile(file);
            // The parent is set before the release, so the row has an owner at every moment.
            row->setParent(this);
            files << row.release();
        }
    }
    ReplaceFiles(std::move(files));
    SetLoadError(failure);
    // After a failure only the error is set, even if no one is signed in.
    SetNotSignedIn(failure.isEmpty() && !m_services.state.IsSignedIn());
    // Cleared last, so the page leaves the loading state with its files and messages already set.
    SetIsLoading(false);
}

void ManageOnlineBackupsViewModel::CloudFileDeletedMessageReceived(const CloudFileDeletedMessage& message)
{
    // The row may have been replaced by a reload since the deletion began; it is then not found,
    // and the list stays as it is.
    const qsizetype index = m_files.indexOf(message.File);
    if (index < 0) {
        return;
    }
    CloudFileViewModel* removed = m_files.takeAt(index);
    Q_EMIT filesChanged();
    Q_EMIT hasFilesChanged();
    // The row may still be inside its own Delete() when this message arrives, so it must not be
    // destroyed at once.
    removed->deleteLater();
}

} // namespace vellora
