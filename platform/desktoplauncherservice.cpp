/*
 * Passes URIs, files and folders to an opener function. A URI goes straight through and the
 * opener's answer comes back as it is. Files and folders share OpenLocal, which checks that the
 * target exists and is of the right kind, so a local launch either answers true or throws.
 */
#include "desktoplauncherservice.h"

#include "common/error.h"
#include "contracts/platformerrors.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vellora {

DesktopLauncherService::DesktopLauncherService(Opener opener)
    : m_opener(opener ? std::move(opener)
                      : Opener([](const QUrl& url) { return QDesktopServices::openUrl(url); }))
{}

QCoro::Task<bool> DesktopLauncherService::LaunchUriAsync(QUrl uri)
{
    co_return m_opener(uri);
}

bool DesktopLauncherService::OpenLocal(const QString& path, bool folder)
{
    QString local = path;
    if (local.startsWith(u"file://"_s)) {
        // The seven characters of the scheme go; the third slash stays as the root of the path.
        local = local.mid(7);
    }
    const QFileInfo info(local);
    if (folder ? !info.isDir() : !info.isFile()) {
        throw FileNotFoundError(u"Could not find '%1'."_s.arg(local));
    }
    if (!m_opener(QUrl::fromLocalFile(QDir::cleanPath(info.absoluteFilePath())))) {
        throw IoError(u"No application opens '%1'."_s.arg(local));
    }
    return true;
}

QCoro::Task<bool> DesktopLauncherService::LaunchFileAsync(IStorageFileWrapper& file)
{
    co_return OpenLocal(file.Path(), false);
}

QCoro::Task<bool> DesktopLauncherService::LaunchFolderAsync(IStorageFolderWrapper& folder)
{
    co_return OpenLocal(folder.FullPath(), true);
}

} // namespace vellora
