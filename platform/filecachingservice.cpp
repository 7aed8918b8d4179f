#include "filecachingservice.h"

#include "knownfolders.h"

#include "common/error.h"
#include "common/runonworker.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Names of at most this many UTF-8 bytes fit every common file system.
constexpr qsizetype MaxNameBytes = 240;

bool MustEscape(QChar c, qsizetype position)
{
    static const QString forbidden = u"%/\\:*?\"<>|"_s;
    return c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c) || (position == 0 && c == u'.');
}

// The entries of a folder that belong to the cache. Without a runtime folder of the system the
// single-instance lock lives in the cache folder too; removing it would let a second program start
// beside this one.
QFileInfoList CacheEntries(const QString& folder, QDir::Filters filters)
{
    const QString runtime = QDir::cleanPath(QDir(KnownFolders::RuntimePath()).absolutePath());
    QFileInfoList entries;
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(filters | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (QDir::cleanPath(entry.absoluteFilePath()) != runtime) {
            entries.append(entry);
        }
    }
    return entries;
}

// The files of the folder go, then each sub-folder is emptied and removed; the names of what could
// not be removed come back. A link is removed as a link: what it points to is not the cache's.
QStringList EmptyFolder(const QString& folder)
{
    QStringList failed;
    for (const QFileInfo& entry : CacheEntries(folder, QDir::Files)) {
        if (!QFile::remove(entry.absoluteFilePath())) {
            failed << entry.fileName();
        }
    }
    for (const QFileInfo& entry : CacheEntries(folder, QDir::Dirs)) {
        if (entry.isSymLink()) {
            if (!QFile::remove(entry.absoluteFilePath())) {
                failed << entry.fileName();
            }
            continue;
        }
        failed << EmptyFolder(entry.absoluteFilePath());
        // An emptied folder that stays is no failure of its own.
        QDir().rmdir(entry.absoluteFilePath());
    }
    return failed;
}

// Held by each write of a cache file from its start to its rename, and by the removal of what a
// killed write left: a removal while another write of the key ran took that write's unfinished
// file, and the write was lost.
QMutex& WritesOfCacheFiles()
{
    static QMutex writes;
    return writes;
}

} // namespace

FileCachingService::FileCachingService(QString cacheFolder)
    : m_cacheFolder(std::move(cacheFolder))
{}

QString FileCachingService::FileNameOf(const QString& key)
{
    QString name;
    name.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (MustEscape(c, i)) {
            name += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        } else {
            name += c;
        }
    }
    if (name.toUtf8().size() <= MaxNameBytes) {
        return name;
    }
    // "%~" never comes out of the escaping, so a shortened name meets no other key's name.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(40));
    QString start = name.left(MaxNameBytes / 2);
    // The cut does not split an escape.
    if (const qsizetype percent = start.lastIndexOf(u'%'); percent >= start.size() - 2 && percent >= 0) {
        start.truncate(percent);
    }
    return start + u"%~"_s + hash;
}

QString FileCachingService::PathOf(const QString& subFolder, const QString& key) const
{
    if (key.isEmpty()) {
        throw ArgumentError(u"The cache key is empty."_s);
    }
    const QString folder = subFolder.isEmpty() ? m_cacheFolder : m_cacheFolder + u'/' + FileNameOf(subFolder);
    return folder + u'/' + FileNameOf(key);
}

QCoro::Task<QString> FileCachingService::Read(QString path)
{
    // Named, not a temporary inside co_await: GCC 12 may destroy such a temporary twice.
    QCoro::Task<QString> reading = RunOnWorker([path] {
        // A write of this key killed between the link of its new content and the rename left that
        // content under the file's name plus "." and six characters, which no later write would
        // replace: the key's next read or write removes it.
        {
            const QMutexLocker writes(&WritesOfCacheFiles());
            KnownFolders::RemoveReplacementLeftovers(path);
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    });
    const QString text = co_await std::move(reading);
    co_return text;
}

QCoro::Task<QString> FileCachingService::GetText(QString key)
{
    if (key.isEmpty()) {
        co_return QString();
    }
    QCoro::Task<QString> reading = Read(PathOf(QString(), key));
    co_return co_await std::move(reading);
}

QCoro::Task<QString> FileCachingService::GetText(QString subFolder, QString key)
{
    if (key.isEmpty()) {
        co_return QString();
    }
    QCoro::Task<QString> reading = Read(PathOf(subFolder, key));
    co_return co_await std::move(reading);
}

QCoro::Task<void> FileCachingService::Write(QString folder, QString path, QString text)
{
    // The error text comes back as a value: an exception does not cross the worker thread.
    QCoro::Task<QString> writing = RunOnWorker([root = m_cacheFolder, folder, path, text] {
        // The cache keeps what the web services answered about the teacher's account: this user's alone.
        if (!KnownFolders::MakePrivateFolder(root) || !KnownFolders::MakePrivateFolder(folder)) {
            return u"the folder cannot be created"_s;
        }
        const QMutexLocker writes(&WritesOfCacheFiles());
        KnownFolders::RemoveReplacementLeftovers(path);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            file.write(text.toUtf8()) < 0 || !file.commit()) {
            return file.errorString().isEmpty() ? u"unknown error"_s : file.errorString();
        }
        return QString();
    });
    const QString failure = co_await std::move(writing);
    if (!failure.isEmpty()) {
        throw IoError(u"The cache file %1 cannot be written: %2"_s.arg(path, failure));
    }
}

QCoro::Task<void> FileCachingService::InsertText(QString key, QString text)
{
    const QString path = PathOf(QString(), key);
    QCoro::Task<void> writing = Write(m_cacheFolder, path, std::move(text));
    co_await std::move(writing);
}

QCoro::Task<void> FileCachingService::InsertText(QString subFolder, QString key, QString text)
{
    const QString path = PathOf(subFolder, key);
    QCoro::Task<void> writing = Write(QFileInfo(path).absolutePath(), path, std::move(text));
    co_await std::move(writing);
}

QCoro::Task<void> FileCachingService::InsertObject(QString key, QString text)
{
    QCoro::Task<void> writing = InsertText(std::move(key), std::move(text));
    co_await std::move(writing);
}

QCoro::Task<void> FileCachingService::Invalidate(QString key)
{
    if (key.isEmpty()) {
        co_return;
    }
    const QString path = PathOf(QString(), key);
    QCoro::Task<void> removing = RunOnWorker([path] { QFile::remove(path); });
    co_await std::move(removing);
}

QCoro::Task<void> FileCachingService::InvalidateAllStartingWith(QString prefix)
{
    if (prefix.isNull()) {
        throw ArgumentError(u"Value cannot be null. (Parameter 'prefix')"_s);
    }
    // Escaping goes character by character, so the escaped prefix starts the escaped name. A
    // shortened name starts with its key's escaped start only, which is all a prefix can match.
    const QString start = FileNameOf(prefix).section(u"%~"_s, 0, 0);
    QCoro::Task<QString> removing = RunOnWorker([root = m_cacheFolder, start] {
        QStringList failed;
        for (const QFileInfo& entry : CacheEntries(root, QDir::Files)) {
            if (entry.fileName().startsWith(start) && !QFile::remove(entry.absoluteFilePath())) {
                failed << entry.fileName();
            }
        }
        return failed.join(u", "_s);
    });
    const QString failed = co_await std::move(removing);
    if (!failed.isEmpty()) {
        throw IoError(u"The cache entries %1 cannot be removed."_s.arg(failed));
    }
}

QCoro::Task<std::uint64_t> FileCachingService::GetSize()
{
    QCoro::Task<std::uint64_t> measuring = RunOnWorker([root = m_cacheFolder] {
        std::uint64_t size = 0;
        for (const QFileInfo& entry : CacheEntries(root, QDir::Files)) {
            size += std::uint64_t(entry.size());
        }
        return size;
    });
    const std::uint64_t size = co_await std::move(measuring);
    co_return size;
}

QCoro::Task<void> FileCachingService::Clear()
{
    QCoro::Task<void> emptying = EmptyFolderRecursive(m_cacheFolder);
    co_await std::move(emptying);
}

QCoro::Task<void> FileCachingService::EmptyFolderRecursive(QString folder)
{
    QCoro::Task<QString> clearing = RunOnWorker([folder] { return EmptyFolder(folder).join(u", "_s); });
    const QString failed = co_await std::move(clearing);
    if (!failed.isEmpty()) {
        throw IoError(u"The cache entries %1 cannot be removed."_s.arg(failed));
    }
}

} // namespace vellora
