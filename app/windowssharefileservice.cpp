/*
 * Shares a file by opening its parent folder through the launcher; the two text arguments go
 * unused.
 */
#include "windowssharefileservice.h"

#include "avaloniastoragefolderwrapper.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vellora {

WindowsShareFileService::WindowsShareFileService(ILauncherService& launcher)
    : m_launcher(launcher)
{}

QCoro::Task<void> WindowsShareFileService::ShareFile(IStorageFileWrapper& file, QString, QString)
{
    QString path = file.Path();
    if (path.startsWith(u"file://"_s)) {
        path = path.mid(7);
    }
    // A local of the coroutine's frame, so it stays alive while the launch is suspended.
    AvaloniaStorageFolderWrapper folder(QFileInfo(path).absolutePath());
    co_await m_launcher.LaunchFolderAsync(folder);
}

} // namespace vellora
