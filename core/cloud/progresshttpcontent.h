#pragma once

#include <QIODevice>

#include <cstdint>
#include <functional>
#include <memory>

namespace vellora {

// Request content that streams a local file and reports the bytes handed to the request so far,
// after each read of at most the buffer size. The file is never held in memory whole.
class ProgressHttpContent final : public QIODevice
{
    Q_OBJECT

public:
    // Throws ArgumentError for an absent source or a buffer size below 1.
    ProgressHttpContent(std::unique_ptr<QIODevice> source, qint64 bufferSize,
                        std::function<void(std::int64_t)> progress);
    ~ProgressHttpContent() override;

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;
    bool atEnd() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    std::unique_ptr<QIODevice> m_source;
    qint64 m_bufferSize;
    std::function<void(std::int64_t)> m_progress;
    // 64 bits: a sync file may grow past 2 GiB.
    std::int64_t m_sent = 0;
};

} // namespace vellora
