/*
 * Passes written bytes to a QSaveFile and makes them the target's content only on commit. Open,
 * writes and then Commit or close is the expected order, and WriteAll does it all in one call. A
 * failure in Commit is raised, while close only logs it.
 */
#include "replacingfilestream.h"

#include "common/error.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace vellora {

ReplacingFileStream::ReplacingFileStream(const QString& path)
    : m_file(path)
{}

ReplacingFileStream::~ReplacingFileStream()
{
    if (m_file.isOpen()) {
        m_file.cancelWriting();
    }
}

std::unique_ptr<ReplacingFileStream> ReplacingFileStream::Open(const QString& path)
{
    std::unique_ptr<ReplacingFileStream> stream(new ReplacingFileStream(path));
    if (!stream->m_file.open(QIODevice::WriteOnly)) {
        throw IoError(u"Cannot write %1: %2"_s.arg(path, stream->m_file.errorString()));
    }
    // The stream has an open state of its own beside the file's; without this, write() would be
    // refused and Commit would do nothing.
    stream->QIODevice::open(QIODevice::WriteOnly);
    return stream;
}

void ReplacingFileStream::Commit()
{
    // A second Commit, or close() after Commit, does nothing.
    if (!isOpen()) {
        return;
    }
    // Must come before setErrorString, since QIODevice::close() resets the error string.
    QIODevice::close();
    if (!m_file.commit()) {
        setErrorString(m_file.errorString());
        throw IoError(u"Cannot write %1: %2"_s.arg(m_file.fileName(), m_file.errorString()));
    }
}

void ReplacingFileStream::close()
{
    try {
        Commit();
    } catch (const Error& error) {
        qWarning().noquote() << error.Message();
    }
}

void ReplacingFileStream::WriteAll(const QString& path, const QByteArray& bytes)
{
    auto stream = Open(path);
    // On a short write the exception destroys the stream uncommitted, so the target keeps its old
    // content.
    if (stream->write(bytes) != bytes.size()) {
        throw IoError(u"Cannot write %1: %2"_s.arg(path, stream->m_file.errorString()));
    }
    stream->Commit();
}

qint64 ReplacingFileStream::readData(char*, qint64)
{
    return -1;
}

qint64 ReplacingFileStream::writeData(const char* data, qint64 size)
{
    const qint64 written = m_file.write(data, size);
    if (written < 0) {
        setErrorString(m_file.errorString());
    }
    return written;
}

} // namespace vellora
