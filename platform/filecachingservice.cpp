#include "filecachingservice.h"

#include "knownfolders.h"

#include "common/error.h"

#include <QCryptographicHash>
#include <QDir>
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

} // namespace vellora
