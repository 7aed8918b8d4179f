#pragma once

#include "viewmodels/sync/changepasswordviewmodel.h"
#include "viewmodels/sync/manageonlinebackupsviewmodel.h"
#include "viewmodels/sync/shellsyncsettingsviewmodel.h"
#include "viewmodels/sync/syncsettingsviewmodel.h"
#include "viewmodels/sync/webdavloginviewmodel.h"

#include <QtQml/qqml.h>

struct SyncSettingsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::SyncSettingsViewModel)
    QML_NAMED_ELEMENT(SyncSettingsViewModel)
    QML_UNCREATABLE("The sync settings are made by the composition root.")
};

struct ChangePasswordViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ChangePasswordViewModel)
    QML_NAMED_ELEMENT(ChangePasswordViewModel)
    QML_UNCREATABLE("The change-password dialog is made by its opener.")
};

struct WebDavLoginViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::WebDavLoginViewModel)
    QML_NAMED_ELEMENT(WebDavLoginViewModel)
    QML_UNCREATABLE("The WebDAV log-in dialog is made by the sync service.")
};

struct ShellSyncSettingsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ShellSyncSettingsViewModel)
    QML_NAMED_ELEMENT(ShellSyncSettingsViewModel)
    QML_UNCREATABLE("The sync menu is made by the composition root.")
};

struct ManageOnlineBackupsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ManageOnlineBackupsViewModel)
    QML_NAMED_ELEMENT(ManageOnlineBackupsViewModel)
    QML_UNCREATABLE("The online backups page is made by the composition root.")
};

struct CloudFileViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CloudFileViewModel)
    QML_NAMED_ELEMENT(CloudFileViewModel)
    QML_UNCREATABLE("The rows of the online backups are made by their page.")
};
