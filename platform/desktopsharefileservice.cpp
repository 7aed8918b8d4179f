/*
 * Shares a file by having the launcher open the folder that holds it; title and text are ignored.
 */
#include "desktopsharefileservice.h"

#include "localfolderwrapper.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vellora {

DesktopShareFileService::DesktopShareFileService(ILauncherService& launcher)
    : m_launcher(launcher)
{}

QCoro::Task<void> DesktopShareFileService::ShareFile(IStorageFileWrapper& file, QString, QString)
{
    QString path = file.Path();
    if (path.startsWith(u"file://"_s)) {
        path = path.mid(7);
    }
    // The launcher takes the wrapper by reference, so it stays a local of this coroutine until the
    // launch ends.
    LocalFolderWrapper folder(QFileInfo(path).absolutePath());
    co_await m_launcher.LaunchFolderAsync(folder);
}

} // namespace vellora
