#pragma once

#include <QDate>
#include <QFile>
#include <QString>

#include <spdlog/sinks/base_sink.h>

#include <cstdint>
#include <mutex>

namespace vellora {

// Writes log lines to one file per local calendar day, "<base><yyyyMMdd><extension>", in the
// given folder (created with the first line). The line starts with the local time stamp with
// milliseconds and UTC offset and the level in three capitals; the payload (message, line break,
// error lines) follows as it is. A file that reached the size limit takes no more lines that day.
// Starting a day's file deletes the files older than the retention and keeps at most the file
// limit; retention goes by the date in the name, so days without a run leave no file behind.
class DailyLogFileSink final : public spdlog::sinks::base_sink<std::mutex>
{
public:
    static constexpr std::int64_t DefaultSizeLimit = 1073741824;

    explicit DailyLogFileSink(QString folder, QString baseName = QStringLiteral("vellora-log-"),
                              QString extension = QStringLiteral(".txt"),
                              std::int64_t sizeLimit = DefaultSizeLimit, int retainedDays = 7,
                              int retainedFileCount = 31);

    QString FilePathFor(QDate day) const;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override;

private:
    void OpenDay(QDate day);
    void ApplyRetention(QDate day);

    QString m_folder;
    QString m_baseName;
    QString m_extension;
    std::int64_t m_sizeLimit;
    int m_retainedDays;
    int m_retainedFileCount;
    QDate m_day;
    QFile m_file;
    std::int64_t m_size = 0;
};

// The line head: "2026-01-15 08:30:12.045 +01:00 [INF] ".
QByteArray LogLinePrefix(std::int64_t msecsSinceEpoch, int level);

} // namespace vellora
