/*
 * Passes bytes through while recording them: HeadKeepingDevice copies the leading bytes of what it
 * forwards, HashingDevice digests and counts what is read or written through it.
 */
#include "cipherdevices.h"

#include <algorithm>

namespace vellora {

HeadKeepingDevice::HeadKeepingDevice(QIODevice& target, qsizetype headLength)
    : m_target(target)
    , m_headLength(headLength)
{
    open(QIODevice::WriteOnly);
}

qint64 HeadKeepingDevice::readData(char*, qint64)
{
    return -1;
}

qint64 HeadKeepingDevice::writeData(const char* data, qint64 size)
{
    if (m_head.size() < m_headLength) {
        // With a head length of 16, two writes of 10 bytes add 10, then 6. This happens before the
        // target answers, so the head can hold bytes the target refused.
        m_head.append(data, std::min<qsizetype>(m_headLength - m_head.size(), size));
    }
    const qint64 written = m_target.write(data, size);
    if (written != size) {
        setErrorString(m_target.errorString());
    }
    return written;
}

HashingDevice::HashingDevice(QIODevice* source)
    : m_source(source)
    , m_hash(QCryptographicHash::Sha256)
{
    open(source ? QIODevice::ReadOnly : QIODevice::WriteOnly);
}

qint64 HashingDevice::readData(char* data, qint64 maxSize)
{
    const qint64 read = m_source ? m_source->read(data, maxSize) : -1;
    if (read > 0) {
        // A short read fills just part of the buffer, so only the bytes delivered are hashed.
        m_hash.addData(QByteArrayView(data, read));
        m_length += read;
    } else if (read < 0 && m_source) {
        setErrorString(m_source->errorString());
    }
    return read;
}

qint64 HashingDevice::writeData(const char* data, qint64 size)
{
    m_hash.addData(QByteArrayView(data, size));
    m_length += size;
    return size;
}

} // namespace vellora
