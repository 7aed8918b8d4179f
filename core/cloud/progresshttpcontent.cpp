#include "progresshttpcontent.h"

#include "common/error.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

ProgressHttpContent::ProgressHttpContent(std::unique_ptr<QIODevice> source, qint64 bufferSize,
                                         std::function<void(std::int64_t)> progress)
    : m_source(std::move(source))
    , m_bufferSize(bufferSize)
    , m_progress(std::move(progress))
{
    if (!m_source) {
        throw ArgumentError(u"Value cannot be null. (Parameter 'content')"_s);
    }
    if (bufferSize <= 0) {
        throw ArgumentError(
            u"Specified argument was out of the range of valid values. (Parameter 'bufferSize')"_s);
    }
    // Unbuffered: each read of the request reaches readData, so progress follows what was sent.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ProgressHttpContent::~ProgressHttpContent() = default;

qint64 ProgressHttpContent::size() const
{
    return m_source->size();
}

bool ProgressHttpContent::seek(qint64 pos)
{
    // The request rewinds its body when it must send it again (an authentication challenge); the
    // count starts over with it.
    if (!m_source->seek(pos)) {
        return false;
    }
    m_sent = pos;
    return QIODevice::seek(pos);
}

bool ProgressHttpContent::atEnd() const
{
    return m_source->atEnd();
}

qint64 ProgressHttpContent::readData(char* data, qint64 maxSize)
{
    const qint64 read = m_source->read(data, std::min(maxSize, m_bufferSize));
    if (read > 0) {
        m_sent += read;
        if (m_progress) {
            m_progress(m_sent);
        }
    }
    return read;
}

qint64 ProgressHttpContent::writeData(const char*, qint64)
{
    return -1;
}

} // namespace vellora
