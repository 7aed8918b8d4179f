#pragma once

#include <QByteArray>

#include <cstddef>
#include <string_view>
#include <vector>

class QIODevice;

namespace vellora {

// Reads the lines of a stream in blocks, so a file of any size costs about one block of memory.
// Lines end in "\r\n" or a bare "\n"; a last line without an end is a line; the ends are not part
// of the lines.
class LineBlockReader
{
public:
    // Lines that the block owns: the views point into `bytes`.
    struct Block
    {
        QByteArray bytes;
        std::vector<std::string_view> lines;
    };

    // A line longer than maxLineBytes is refused (FormatError) before more than about that much is
    // held. The device stays the caller's and must be open for reading.
    LineBlockReader(QIODevice& device, std::size_t maxLineBytes, std::size_t chunkBytes = 1 << 20);

    // Replaces `block` with the next lines: at most maxLines, and no further line once maxBytes are
    // held (one line at least). False, with an empty block, at the end of the stream. Throws IoError
    // when the device fails.
    bool Next(Block& block, std::size_t maxLines, std::size_t maxBytes);

    // The lines handed out so far.
    std::size_t LinesRead() const { return m_linesRead; }

private:
    // Appends the next chunk of the device to the buffer; false at its end.
    bool ReadChunk();

    QIODevice& m_device;
    std::size_t m_maxLineBytes;
    std::size_t m_chunkBytes;
    QByteArray m_buffer; // the bytes read but not handed out yet
    bool m_atEnd = false;
    std::size_t m_linesRead = 0;
};

} // namespace vellora
