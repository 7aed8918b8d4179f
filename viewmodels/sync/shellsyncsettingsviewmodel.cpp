/*
 * Offers the sync commands as a menu. Upload and download are wrapped in commands of this class
 * that run the sync settings' commands and take their enabled state from them; the other entries
 * use the sync settings' commands directly. When the sync settings report an update, the two
 * wrappers are refreshed through the dispatcher.
 */
#include "shellsyncsettingsviewmodel.h"

#include "syncsettingsviewmodel.h"

#include "contracts/idispatcherservice.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/objectlist.h"

#include "localization/resources.h"

#include <QPointer>

namespace vellora {

namespace {

// Runs the sync settings' command to its end; the wrapping command stays busy meanwhile.
QCoro::Task<void> RunOther(Command* other)
{
    QCoro::Task<bool> running = other->ExecuteAsync();
    // The bool result is not passed on, so the wrapper ends the same way for either value.
    co_await std::move(running);
}

} // namespace

ShellSyncSettingsViewModel::ShellSyncSettingsViewModel(IDispatcherService& dispatcher,
                                                       SyncSettingsViewModel& syncSettings, QObject* parent)
    : QObject(parent)
    , m_dispatcher(dispatcher)
    , m_syncSettings(syncSettings)
    , m_upload([this] { return RunOther(m_syncSettings.UploadCommand()); },
               [this] { return m_syncSettings.UploadCommand()->canExecute(); }, this)
    , m_download([this] { return RunOther(m_syncSettings.DownloadCommand()); },
                 [this] { return m_syncSettings.DownloadCommand()->canExecute(); }, this)
{
    // The wrappers compute their state from other commands, so without this signal the menu would
    // not learn that upload or download had become available or unavailable.
    connect(&m_syncSettings, &SyncSettingsViewModel::commandsUpdated, this,
            &ShellSyncSettingsViewModel::UpdateSyncSettingsCommandsMessageReceived);
}

const QList<MenuItemViewModel*>& ShellSyncSettingsViewModel::MenuItems()
{
    // Created on the first request and reused; the entries have this object as their parent.
    if (m_menuItems.isEmpty()) {
        m_menuItems = {
            new MenuItemViewModel(Resources::Upload(), &m_upload, QVariant(), this),
            new MenuItemViewModel(Resources::Download(), &m_download, QVariant(), this),
            new MenuItemSeparatorViewModel(this),
            new MenuItemViewModel(Resources::ImportExportSettingsBackupCommand(),
                                  m_syncSettings.SaveBackupAsCommand(), QVariant(), this),
            new MenuItemViewModel(Resources::ImportExportSettingsRestoreCommand(),
                                  m_syncSettings.LoadBackupFromCommand(), QVariant(), this),
            new MenuItemSeparatorViewModel(this),
            new MenuItemViewModel(Resources::SyncOpenSettings(), m_syncSettings.OpenSettingsCommand(),
                                  QVariant(), this),
        };
    }
    return m_menuItems;
}

QVariantList ShellSyncSettingsViewModel::MenuItemObjects()
{
    return ObjectList(MenuItems());
}

void ShellSyncSettingsViewModel::UpdateSyncSettingsCommandsMessageReceived()
{
    // The posted call may run after this object is gone, so it holds a guarded pointer and does
    // nothing once that is null.
    QPointer<ShellSyncSettingsViewModel> self(this);
    m_dispatcher.BeginInvoke([self] {
        if (self) {
            self->m_upload.raiseCanExecuteChanged();
            self->m_download.raiseCanExecuteChanged();
        }
    });
}

} // namespace vellora
