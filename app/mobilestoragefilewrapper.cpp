#include "mobilestoragefilewrapper.h"

#include "common/runblocking.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace vellora {

MobileStorageFileWrapper::MobileStorageFileWrapper(QString path)
    : AvaloniaStorageFileWrapper(path)
    , m_storedPath(std::move(path))
{}

QString MobileStorageFileWrapper::Name() const
{
    return QFileInfo(RemoveFilePrefix()).fileName();
}

QString MobileStorageFileWrapper::Path() const
{
    return m_storedPath;
}

QString MobileStorageFileWrapper::RemoveFilePrefix() const
{
    if (m_storedPath.startsWith(u"file://"_s)) {
        return m_storedPath.mid(7);
    }
    return m_storedPath;
}

QString MobileStorageFileWrapper::FilePath() const
{
    return RemoveFilePrefix();
}

QCoro::Task<DateTime> MobileStorageFileWrapper::GetLastWriteTime()
{
    return RunBlocking([path = FilePath()] {
        const QFileInfo info(path);
        if (!info.exists()) {
            // A missing file is not an error: it gives midnight UTC on 1 January 1601, the start
            // of Windows file time, shifted to local time.
            return DateTime::FromQDateTime(
                QDateTime(QDate(1601, 1, 1), QTime(0, 0), QTimeZone::utc()).toLocalTime());
        }
        return DateTime::FromQDateTime(info.lastModified().toLocalTime());
    });
}

} // namespace vellora
