/*
 * Answers the program's folders: below the folder VELLORA_HOME names when it is set, else at the
 * platform's standard locations. The variable is read anew on each call, and nothing here creates
 * a folder.
 */
#include "knownfolders.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

QString Home()
{
    return qEnvironmentVariable("VELLORA_HOME");
}

// With VELLORA_HOME at /tmp/v, the name "cache" gives /tmp/v/cache; an empty variable counts as
// unset. The standard data and cache locations contain the application's name, which must be set
// before.
QString BelowHome(const QString& name, QStandardPaths::StandardLocation location)
{
    const QString home = Home();
    if (!home.isEmpty()) {
        return QDir::cleanPath(home + u'/' + name);
    }
    return QDir::cleanPath(QStandardPaths::writableLocation(location));
}

} // namespace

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

QString KnownFolders::RuntimePath()
{
    const QString home = Home();
    if (!home.isEmpty()) {
        return QDir::cleanPath(home + u"/run"_s);
    }
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
}

} // namespace vellora
