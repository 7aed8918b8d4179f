#include "filecachingservice.h"

#include "knownfolders.h"

#include "common/error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace vellora {

FileCachingService::FileCachingService(QString cacheFolder)
    : m_cacheFolder(std::move(cacheFolder))
{}

QString FileCachingService::PathOf(const QString& subFolder, const QString& key) const
{
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    const QByteArray folder =
        QCryptographicHash::hash(subFolder.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_cacheFolder + u'/' + QString::fromLatin1(folder.left(16)) + u'/' + QString::fromLatin1(name);
}

QCoro::Task<QString> FileCachingService::GetText(QString subFolder, QString key)
{
    const QString path = PathOf(subFolder, key);
    // Named, not a temporary inside co_await: GCC 12 may destroy such a temporary twice.
    QFuture<QString> reading = QtConcurrent::run([path] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    });
    const QString text = co_await reading;
    co_return text;
}

QCoro::Task<void> FileCachingService::InsertText(QString subFolder, QString key, QString text)
{
    const QString path = PathOf(subFolder, key);
    // The error text comes back as a value: an exception does not cross the worker thread.
    QFuture<QString> writing = QtConcurrent::run([root = m_cacheFolder, path, text] {
        // The cache keeps what the web services answered about the teacher's account: this user's alone.
        if (!KnownFolders::MakePrivateFolder(root) ||
            !KnownFolders::MakePrivateFolder(QFileInfo(path).absolutePath())) {
            return u"the folder cannot be created"_s;
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            file.write(text.toUtf8()) < 0 || !file.commit()) {
            return file.errorString().isEmpty() ? u"unknown error"_s : file.errorString();
        }
        return QString();
    });
    const QString failure = co_await writing;
    if (!failure.isEmpty()) {
        throw IoError(u"The cache file %1 cannot be written: %2"_s.arg(path, failure));
    }
}

namespace {

// The entries of the cache folder that belong to the cache. Without a runtime folder of the system
// the single-instance lock lives in the cache folder too; removing it would let a second program
// start beside this one.
QFileInfoList CacheEntries(const QString& root)
{
    const QString runtime = QDir::cleanPath(QDir(KnownFolders::RuntimePath()).absolutePath());
    QFileInfoList entries;
    for (const QFileInfo& entry :
         QDir(root).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (QDir::cleanPath(entry.absoluteFilePath()) != runtime) {
            entries.append(entry);
        }
    }
    return entries;
}

} // namespace

QCoro::Task<std::uint64_t> FileCachingService::GetSize()
{
    QFuture<std::uint64_t> measuring = QtConcurrent::run([root = m_cacheFolder] {
        std::uint64_t size = 0;
        for (const QFileInfo& entry : CacheEntries(root)) {
            if (!entry.isDir() || entry.isSymLink()) {
                size += std::uint64_t(entry.size());
                continue;
            }
            QDirIterator files(entry.absoluteFilePath(), QDir::Files | QDir::Hidden | QDir::System,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                files.next();
                size += std::uint64_t(files.fileInfo().size());
            }
        }
        return size;
    });
    const std::uint64_t size = co_await measuring;
    co_return size;
}

QCoro::Task<void> FileCachingService::Clear()
{
    QFuture<QString> clearing = QtConcurrent::run([root = m_cacheFolder] {
        QStringList failed;
        for (const QFileInfo& entry : CacheEntries(root)) {
            // A link is removed as a link: what it points to is not the cache's.
            const bool removed = entry.isDir() && !entry.isSymLink()
                                     ? QDir(entry.absoluteFilePath()).removeRecursively()
                                     : QFile::remove(entry.absoluteFilePath());
            if (!removed) {
                failed << entry.fileName();
            }
        }
        return failed.join(u", "_s);
    });
    const QString failed = co_await clearing;
    if (!failed.isEmpty()) {
        throw IoError(u"The cache entries %1 cannot be removed."_s.arg(failed));
    }
}

} // namespace vellora
