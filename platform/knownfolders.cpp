/*
 * Works out folder paths from VELLORA_HOME, or from Qt's standard locations when it is unset or
 * empty, and separately prepares or tidies folders on disk. The variable is read anew on each
 * call, so nothing is cached between them. BelowHome only computes a path; creating the folder
 * with the right permissions is left to MakePrivateFolder.
 */
#include "knownfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

QString Home()
{
    return qEnvironmentVariable("VELLORA_HOME");
}

// With VELLORA_HOME=/tmp/x the name "cache" gives /tmp/x/cache and the location is ignored;
// otherwise the name is ignored.
QString BelowHome(const QString& name, QStandardPaths::StandardLocation location)
{
    const QString home = Home();
    if (!home.isEmpty()) {
        return QDir::cleanPath(home + u'/' + name);
    }
    return QDir::cleanPath(QStandardPaths::writableLocation(location));
}

} // namespace

bool KnownFolders::MakePrivateFolder(const QString& path)
{
    // Collected before mkpath, because afterwards new folders look like old ones, and parents that
    // already existed must keep their permissions.
    QStringList missing;
    for (QString folder = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).path();
        // The root is its own parent, so the walk ends here at the latest.
        if (parent == folder) {
            break;
        }
        folder = parent;
    }
    if (!QDir().mkpath(path)) {
        return false;
    }
    constexpr QFileDevice::Permissions OwnerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const QString& created : missing) {
        QFile::setPermissions(created, OwnerOnly);
    }
    // Also false when the folder exists but its permissions cannot be changed.
    return QFile::setPermissions(path, OwnerOnly);
}

void KnownFolders::RemoveReplacementLeftovers(const QString& filePath)
{
    const QFileInfo file(filePath);
    // The wildcard below only narrows the listing and ignores case. This pattern decides: for
    // "a.json" it takes "a.json.x7Kq2B" but leaves "a.json.old-01".
    const QRegularExpression leftover(u"^"_s + QRegularExpression::escape(file.fileName()) +
                                      u"\\.[A-Za-z0-9]{6}$"_s);
    QDir folder = file.absoluteDir();
    for (const QString& name :
         folder.entryList({file.fileName() + u".??????"_s}, QDir::Files | QDir::Hidden)) {
        if (leftover.match(name).hasMatch()) {
            QFile::remove(folder.filePath(name));
        }
    }
}

QString KnownFolders::LocalPath()
{
    return BelowHome(u"local"_s, QStandardPaths::AppLocalDataLocation);
}

QString KnownFolders::TemporaryPath()
{
    return LocalPath() + u"/temp"_s;
}

QString KnownFolders::CachePath()
{
    return BelowHome(u"cache"_s, QStandardPaths::CacheLocation);
}

QString KnownFolders::DownloadsPath()
{
    return BelowHome(u"downloads"_s, QStandardPaths::DownloadLocation);
}

QString KnownFolders::SettingsPath()
{
    return BelowHome(u"settings"_s, QStandardPaths::AppConfigLocation);
}

QString KnownFolders::RuntimePath()
{
    const QString home = Home();
    if (!home.isEmpty()) {
        return QDir::cleanPath(home + u"/run"_s);
    }
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) {
        return QDir::cleanPath(runtime);
    }
    // Without XDG_RUNTIME_DIR Qt falls back to a folder in /tmp that any other user may have made
    // first, and then gives up; a folder in this user's own cache cannot be taken that way.
    return CachePath() + u"/run"_s;
}

} // namespace vellora
