#pragma once

#include <QObject>
#include <QVariantMap>

namespace vellora::gallery {

// The dialogs of the sync and backups over the shell's course list: the sync-in-progress dialog
// during an upload, the change-password dialog with its mismatch hint, the warning before the
// deprecated Google sign-in, the question before newer data online are overwritten, and the list
// of local backups.
QVariantMap SyncProgressDialogProperties(QObject& owner);
QVariantMap ChangePasswordDialogProperties(QObject& owner);
QVariantMap LegacyGoogleWarningProperties(QObject& owner);
QVariantMap OverwriteQuestionProperties(QObject& owner);
QVariantMap LocalBackupsProperties(QObject& owner);

// The backup and sync page in its states.
enum class SyncPageShot
{
    NoPassword,
    SignedOut,
    SignedIn,
    WebDav,
    Secret,
};
QVariantMap SyncPageProperties(QObject& owner, SyncPageShot shot);
// The menu of the pane's Sync button, open.
QVariantMap SyncMenuProperties(QObject& owner);
// The WebDAV log-in dialog over the shell, filled in.
QVariantMap WebDavLoginDialogProperties(QObject& owner);
// The online backups of a faked drive: three files, or none.
QVariantMap OnlineBackupsProperties(QObject& owner, bool full);

// The sync settings of a signed-out teacher with a sync password, kept with the owner.
QObject* GallerySyncSettings(QObject& owner);

} // namespace vellora::gallery
