#pragma once

#include <QString>

namespace vellora {

// Where the program's well-known folders lie. Setting VELLORA_HOME puts all of them below one
// scratch folder (local, local/temp, cache, downloads, settings, run), which tests and portable
// runs use.
class KnownFolders
{
public:
    // The per-user data folder of the database and the saved pictures.
    static QString LocalPath();
    // Logs and notices must survive a restart, so the temporary folder lies in the local folder
    // rather than in the system's temporary folder.
    static QString TemporaryPath();
    static QString CachePath();
    static QString DownloadsPath();
    // The folder of the settings file, so that a scratch home never reads or writes the user's own.
    static QString SettingsPath();
    // The per-user runtime folder (mode 0700) of the single-instance lock and the hand-over socket,
    // so that no other user can take or listen on their names.
    static QString RuntimePath();

    // Creates the folder and its missing parents for this user alone (0700): the program's folders
    // hold the database, work copies, logs and the settings with their password hashes. A folder
    // that exists is made private too; false when it cannot be created.
    static bool MakePrivateFolder(const QString& path);

    // Removes what a kill left of an atomic replacement of the file: the complete new content under
    // the file's name plus "." and six characters (QSaveFile links it there just before its rename,
    // a key file is written there before its link). Such a copy may hold password hashes or the key,
    // and no later write would ever remove it.
    static void RemoveReplacementLeftovers(const QString& filePath);
};

} // namespace vellora
