#pragma once

#include <QString>

namespace vellora::SyncWorkFiles {

// The names the work files of sync runs and restores begin with in the program's temporary folder.
// Most hold personal data in the clear (table files, the decrypted archive, a copy of the database).
inline constexpr char16_t TableFolderPrefix[] = u"syncFolder";      // table files of a sync file
inline constexpr char16_t UnpackedFolderPrefix[] = u"unsyncFolder"; // an unpacked sync file
inline constexpr char16_t DecryptedPrefix[] = u"unsync";            // a decrypted sync file
inline constexpr char16_t LocalCopyPrefix[] = u"localsync";         // a copy of the user's sync file
inline constexpr char16_t SyncFilePrefix[] = u"vellora-sync-";      // a sync file made for upload
inline constexpr char16_t MovedAsidePrefix[] = u"dbb";              // the database a restore replaced
// The name a downloaded sync file ends with, after a random beginning.
inline constexpr char16_t DownloadSuffix[] = u"syncdownload";

// Removes every work file and folder of the names above (and downloads) from the temporary folder: left there
// by a run that a crash or a kill cut short, they would stay in the clear for good. Runs at start-up, before
// any sync; the logs and notices that share the folder stay. Failures are logged only.
void ClearLeftovers(const QString& temporaryFolder);

} // namespace vellora::SyncWorkFiles
