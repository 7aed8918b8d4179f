#pragma once

#include "contracts/cloudfile.h"
#include "contracts/navigationeventargs.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/ipage.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

namespace vellora {

class IContentDialogService;
class ISyncService;
class ISyncState;
class MenuItemViewModel;
class Messenger;

struct CloudFileServices
{
    ISyncService& sync;
    IContentDialogService& dialogs;
    Messenger& messenger;
};

// One online backup of the list: its short name, local date and size, and a menu to restore or
// delete it.
class CloudFileViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fileName READ FileName CONSTANT)
    Q_PROPERTY(QString modifiedDate READ ModifiedDate CONSTANT)
    Q_PROPERTY(QString fileSize READ FileSize CONSTANT)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)

public:
    CloudFileViewModel(CloudFileServices services, CloudFile file, QObject* parent = nullptr);

    const CloudFile& File() const { return m_file; }
    // The name without "vellora-sync-" and ".vlsync".
    QString FileName() const;
    // Local short date and short time.
    QString ModifiedDate() const;
    QString FileSize() const;
    // "Download and restore", "Delete".
    const QList<MenuItemViewModel*>& MenuItems();

    Command* DownloadAndRestoreCloudFileCommand() { return &m_downloadAndRestore; }
    Command* DeleteCloudFileBackupCommand() { return &m_delete; }

private:
    QVariantList MenuItemObjects();
    QCoro::Task<void> DownloadAndRestore();
    QCoro::Task<void> Delete();

    CloudFileServices m_services;
    CloudFile m_file;
    Command m_downloadAndRestore;
    Command m_delete;
    QList<MenuItemViewModel*> m_menuItems;
};

// Sent when an online backup was deleted; the page that lists it drops the row.
struct CloudFileDeletedMessage
{
    CloudFileViewModel* File = nullptr;
};

struct ManageOnlineBackupsServices
{
    ISyncService& sync;
    Messenger& messenger;
    // RequestScopeFactory.CreateCloudFile: a row for the file, owned by the caller.
    std::function<std::unique_ptr<CloudFileViewModel>(const CloudFile&)> createCloudFile;
    // Tells after a load whether a sign-in took place.
    ISyncState& state;
};

// The page of the online backups: the sync files of the chosen drive's sync folder. New for every
// visit; a load that answers after the page has gone changes nothing.
class ManageOnlineBackupsViewModel : public QObject, public INavigationViewModel, public IPage
{
    Q_OBJECT
    Q_PROPERTY(QVariantList files READ FileObjects NOTIFY filesChanged)
    Q_PROPERTY(bool hasFiles READ HasFiles NOTIFY hasFilesChanged)
    Q_PROPERTY(bool isLoading READ IsLoading NOTIFY isLoadingChanged)
    // The listing failed: the page says so rather than that there are no backups.
    Q_PROPERTY(QString loadError READ LoadError NOTIFY loadErrorChanged)
    // No one is signed in after the load (a sign-in was cancelled or failed): the page says so
    // rather than that there are no backups.
    Q_PROPERTY(bool notSignedIn READ NotSignedIn NOTIFY notSignedInChanged)

public:
    explicit ManageOnlineBackupsViewModel(ManageOnlineBackupsServices services, QObject* parent = nullptr);
    ~ManageOnlineBackupsViewModel() override;

    const QList<CloudFileViewModel*>& Files() const { return m_files; }
    bool HasFiles() const { return !m_files.isEmpty(); }
    bool IsLoading() const { return m_isLoading; }
    QString LoadError() const { return m_loadError; }
    bool NotSignedIn() const { return m_notSignedIn; }

    Q_INVOKABLE void loadBackups();
    QCoro::Task<void> LoadBackups();
    void CloudFileDeletedMessageReceived(const CloudFileDeletedMessage& message);

    QCoro::Task<void> Init(QVariant parameter) override;
    QString Title() const override;
    QString Subtitle() const override { return QString(); }
    QString Color() const override { return QStringLiteral("#3B3B3B"); }
    QString Initials() const override { return QString(); }

Q_SIGNALS:
    void filesChanged();
    void hasFilesChanged();
    void isLoadingChanged();
    void loadErrorChanged();
    void notSignedInChanged();

private:
    QVariantList FileObjects() const;
    void SetIsLoading(bool value);
    void SetLoadError(const QString& value);
    void SetNotSignedIn(bool value);
    void ReplaceFiles(QList<CloudFileViewModel*> files);

    ManageOnlineBackupsServices m_services;
    QList<CloudFileViewModel*> m_files;
    bool m_isLoading = false;
    QString m_loadError;
    bool m_notSignedIn = false;
    // Counts the loads: only the newest one's answer is taken.
    int m_loads = 0;
};

} // namespace vellora
