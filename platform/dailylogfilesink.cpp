/*
 * Formats each log message into a line and appends it to the file of the message's local day. A
 * change of day, or a file that is not open, goes through OpenDay, which prepares the folder,
 * removes old files and reads the size of the day's file. From then on the size is counted in
 * memory and checked before each write. The spdlog base class holds its mutex around the sink and
 * flush calls, so the day, file and size need no lock of their own.
 */
#include "dailylogfilesink.h"

#include "knownfolders.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace vellora {

QByteArray LogLinePrefix(std::int64_t msecsSinceEpoch, int level)
{
    static constexpr const char* levels[] = {"VRB", "DBG", "INF", "WRN", "ERR", "FTL", "FTL"};
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::LocalTime);
    const int offset = local.offsetFromUtc();
    // The sign is split off first, as a negative offset would put a minus into both fields: -12600
    // seconds becomes 12600, so 3 hours and 30 minutes, written as -03:30.
    const int absolute = offset < 0 ? -offset : offset;
    QByteArray prefix = local.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s).toLatin1();
    prefix += ' ';
    prefix += offset < 0 ? '-' : '+';
    prefix += QByteArray::number(absolute / 3600).rightJustified(2, '0');
    prefix += ':';
    prefix += QByteArray::number((absolute / 60) % 60).rightJustified(2, '0');
    prefix += " [";
    prefix += levels[std::clamp(level, 0, 6)];
    prefix += "] ";
    return prefix;
}

DailyLogFileSink::DailyLogFileSink(QString folder, QString baseName, QString extension,
                                   std::int64_t sizeLimit, int retainedDays, int retainedFileCount)
    : m_folder(std::move(folder))
    , m_baseName(std::move(baseName))
    , m_extension(std::move(extension))
    , m_sizeLimit(sizeLimit)
    , m_retainedDays(retainedDays)
    , m_retainedFileCount(retainedFileCount)
{}

QString DailyLogFileSink::FilePathFor(QDate day) const
{
    return QDir(m_folder).filePath(m_baseName + day.toString(u"yyyyMMdd"_s) + m_extension);
}

void DailyLogFileSink::sink_it_(const spdlog::details::log_msg& msg)
{
    const std::int64_t msecs =
        std::chrono::duration_cast<std::chrono::milliseconds>(msg.time.time_since_epoch()).count();
    const QDate day = QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime).date();
    // A failed open leaves the file closed, so the next line tries again.
    if (day != m_day || !m_file.isOpen()) {
        OpenDay(day);
    }
    // The size is checked before the line is added, so the last line taken may carry the file past
    // the limit.
    if (!m_file.isOpen() || m_size >= m_sizeLimit) {
        return;
    }
    QByteArray line = LogLinePrefix(msecs, static_cast<int>(msg.level));
    line.append(msg.payload.data(), static_cast<qsizetype>(msg.payload.size()));
    const qint64 written = m_file.write(line);
    if (written > 0) {
        m_size += written;
    }
}

void DailyLogFileSink::flush_()
{
    if (m_file.isOpen()) {
        m_file.flush();
    }
}

void DailyLogFileSink::OpenDay(QDate day)
{
    // Failures of the file system never reach the code that logs; such lines are lost.
    m_file.close();
    m_day = day;
    m_size = 0;
    // Log lines may name students: the folder is this user's alone.
    if (!KnownFolders::MakePrivateFolder(m_folder)) {
        return;
    }
    ApplyRetention(day);
    m_file.setFileName(FilePathFor(day));
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        // A file left by an earlier run of the same day is continued, and its bytes count toward
        // the limit.
        m_size = m_file.size();
    }
}

void DailyLogFileSink::ApplyRetention(QDate day)
{
    const QRegularExpression pattern(u"^"_s + QRegularExpression::escape(m_baseName) + u"(\\d{8})"_s +
                                     QRegularExpression::escape(m_extension) + u"$"_s);
    // The day itself counts as one: with 7 days and the 15th, the oldest kept is the 9th.
    const QDate oldestKept = day.addDays(-(m_retainedDays - 1));
    std::vector<std::pair<QDate, QString>> kept;
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch()) {
            continue;
        }
        const QDate date = QDate::fromString(match.captured(1), u"yyyyMMdd"_s);
        if (!date.isValid()) {
            continue;
        }
        if (date < oldestKept) {
            QFile::remove(dir.filePath(name));
        } else if (date != day) {
            kept.emplace_back(date, name);
        }
    }
    // The day's own file counts against the limit too.
    std::sort(kept.begin(), kept.end());
    // Pairs sort by date first, so the oldest file is at the front. With a limit of 31 and 33
    // other files, three are removed, which leaves 30 and the day's own.
    while (static_cast<int>(kept.size()) + 1 > m_retainedFileCount && !kept.empty()) {
        QFile::remove(dir.filePath(kept.front().second));
        kept.erase(kept.begin());
    }
}

} // namespace vellora
