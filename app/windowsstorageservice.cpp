/*
 * Answers the base storage service's folder questions from KnownFolders, and places a named folder
 * below Downloads once its name has passed the bare-name check.
 */
#include "windowsstorageservice.h"

#include "filenames.h"
#include "knownfolders.h"

namespace vellora {

QString WindowsStorageService::GetLocalFolderPath()
{
    return KnownFolders::LocalPath();
}

QString WindowsStorageService::GetTemporaryFolderPath()
{
    return KnownFolders::TemporaryPath();
}

QString WindowsStorageService::GetCacheFolderPath()
{
    return KnownFolders::CachePath();
}

QString WindowsStorageService::GetFolderPathInDownloads(const QString& folderName)
{
    // An empty name means Downloads itself, so it returns before the check.
    if (folderName.isEmpty()) {
        return KnownFolders::DownloadsPath();
    }
    FileNames::CheckBareFileName(folderName);
    return FileNames::Join(KnownFolders::DownloadsPath(), folderName);
}

} // namespace vellora
