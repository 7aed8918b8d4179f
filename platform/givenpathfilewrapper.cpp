#include "givenpathfilewrapper.h"

#include "common/runonworker.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace vellora {

// The base is initialised before the member, so it takes its copy before the path is moved away.
GivenPathFileWrapper::GivenPathFileWrapper(QString path)
    : LocalFileWrapper(path)
    , m_storedPath(std::move(path))
{}

QString GivenPathFileWrapper::Name() const
{
    return QFileInfo(RemoveFilePrefix()).fileName();
}

QString GivenPathFileWrapper::Path() const
{
    return m_storedPath;
}

QString GivenPathFileWrapper::RemoveFilePrefix() const
{
    if (m_storedPath.startsWith(u"file://"_s)) {
        return m_storedPath.mid(7);
    }
    return m_storedPath;
}

QString GivenPathFileWrapper::FilePath() const
{
    return RemoveFilePrefix();
}

QCoro::Task<DateTime> GivenPathFileWrapper::GetLastWriteTime()
{
    // The path is taken before the work starts, so the lambda does not need the wrapper.
    return RunOnWorker([path = FilePath()] {
        const QFileInfo info(path);
        if (!info.exists()) {
            return DateTime::FromQDateTime(
                QDateTime(QDate(1601, 1, 1), QTime(0, 0), QTimeZone::utc()).toLocalTime());
        }
        return DateTime::FromQDateTime(info.lastModified().toLocalTime());
    });
}

} // namespace vellora
