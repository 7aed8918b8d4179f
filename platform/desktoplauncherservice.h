#pragma once

#include "contracts/ilauncherservice.h"

#include <functional>

namespace vellora {

// Opens URIs, files and folders with the desktop's default handlers (QDesktopServices).
class DesktopLauncherService : public ILauncherService
{
public:
    using Opener = std::function<bool(const QUrl&)>;

    // Tests pass an opener of their own; the program uses the desktop's.
    explicit DesktopLauncherService(Opener opener = {});

    QCoro::Task<bool> LaunchUriAsync(QUrl uri) override;
    // A missing file raises FileNotFoundError, a file no program opens raises IoError.
    QCoro::Task<bool> LaunchFileAsync(IStorageFileWrapper& file) override;
    QCoro::Task<bool> LaunchFolderAsync(IStorageFolderWrapper& folder) override;

private:
    bool OpenLocal(const QString& path, bool folder);

    Opener m_opener;
};

} // namespace vellora
