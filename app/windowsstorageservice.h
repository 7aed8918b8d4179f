#pragma once

#include "avaloniastorageservice.h"

namespace vellora {

// The desktop's storage service: the known folders of KnownFolders.
class WindowsStorageService : public AvaloniaStorageService
{
public:
    QString GetLocalFolderPath() override;
    QString GetTemporaryFolderPath() override;

protected:
    QString GetCacheFolderPath() override;
    QString GetFolderPathInDownloads(const QString& folderName) override;
};

} // namespace vellora
