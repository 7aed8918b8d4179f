/*
 * Makes the view models for syncing, online backups and their password and log-in dialogs known to
 * QML by type. None can be created from QML: each entry's sentence says which part of the program
 * makes the object that a view receives.
 */
#pragma once

#include "viewmodels/sync/changepasswordviewmodel.h"
#include "viewmodels/sync/manageonlinebackupsviewmodel.h"
#include "viewmodels/sync/shellsyncsettingsviewmodel.h"
#include "viewmodels/sync/syncsettingsviewmodel.h"
#include "viewmodels/sync/webdavloginviewmodel.h"

#include "ui/QmlTypes/qmltype.h"

VELLORA_QML_UNCREATABLE_TYPE(SyncSettingsViewModel, "The sync settings are made by the composition root.");
VELLORA_QML_UNCREATABLE_TYPE(ChangePasswordViewModel, "The change-password dialog is made by its opener.");
VELLORA_QML_UNCREATABLE_TYPE(WebDavLoginViewModel, "The WebDAV log-in dialog is made by the sync service.");
VELLORA_QML_UNCREATABLE_TYPE(ShellSyncSettingsViewModel, "The sync menu is made by the composition root.");
VELLORA_QML_UNCREATABLE_TYPE(ManageOnlineBackupsViewModel,
                             "The online backups page is made by the composition root.");
/* No include here bears this name; the type is declared by one of the headers above. */
VELLORA_QML_UNCREATABLE_TYPE(CloudFileViewModel, "The rows of the online backups are made by their page.");
