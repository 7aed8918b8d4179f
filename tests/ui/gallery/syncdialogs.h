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

} // namespace vellora::gallery
