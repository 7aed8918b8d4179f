#pragma once

#include "viewmodels/common/command.h"

#include <QList>
#include <QObject>
#include <QVariantList>

namespace vellora {

class IDispatcherService;
class MenuItemViewModel;
class SyncSettingsViewModel;

// The menu of the pane's Sync button: upload, download, save and restore a backup, and the sync
// settings, each run by the sync settings' own command and enabled as that command is.
class ShellSyncSettingsViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)
    Q_PROPERTY(vellora::Command* uploadCommand READ UploadCommand CONSTANT)
    Q_PROPERTY(vellora::Command* downloadCommand READ DownloadCommand CONSTANT)

public:
    ShellSyncSettingsViewModel(IDispatcherService& dispatcher, SyncSettingsViewModel& syncSettings,
                               QObject* parent = nullptr);

    // Upload, Download, a separator, Save backup, Restore backup, a separator, Settings...
    const QList<MenuItemViewModel*>& MenuItems();
    Command* UploadCommand() { return &m_upload; }
    Command* DownloadCommand() { return &m_download; }

private:
    QVariantList MenuItemObjects();
    void UpdateSyncSettingsCommandsMessageReceived();

    IDispatcherService& m_dispatcher;
    SyncSettingsViewModel& m_syncSettings;
    Command m_upload;
    Command m_download;
    QList<MenuItemViewModel*> m_menuItems;
};

} // namespace vellora
