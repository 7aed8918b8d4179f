/*
 * Cuts a device's bytes into blocks of lines. Next searches the buffer for line feeds and calls
 * ReadChunk when it runs out; whole lines move into the caller's block, and the unfinished rest
 * stays buffered for the next call.
 */
#include "lineblockreader.h"

#include "common/error.h"

#include <QIODevice>

#include <utility>

using namespace Qt::StringLiterals;

namespace vellora {

LineBlockReader::LineBlockReader(QIODevice& device, std::size_t maxLineBytes, std::size_t chunkBytes)
    : m_device(device)
    , m_maxLineBytes(maxLineBytes)
    , m_chunkBytes(chunkBytes)
{}

bool LineBlockReader::ReadChunk()
{
    if (m_atEnd) {
        return false;
    }
    const qsizetype before = m_buffer.size();
    m_buffer.resize(before + qsizetype(m_chunkBytes));
    const qint64 read = m_device.read(m_buffer.data() + before, qint64(m_chunkBytes));
    if (read < 0) {
        // Drops the space added for this chunk, so the buffer holds only bytes really read.
        m_buffer.resize(before);
        throw IoError(u"Cannot read the file: %1"_s.arg(m_device.errorString()));
    }
    m_buffer.resize(before + qsizetype(read));
    m_atEnd = read == 0;
    return !m_atEnd;
}

bool LineBlockReader::Next(Block& block, std::size_t maxLines, std::size_t maxBytes)
{
    // Where each line begins and ends in the buffer; views are made once the block's bytes stay put.
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    qsizetype begin = 0;      // the start of the next line
    qsizetype searchFrom = 0; // no line feed before this from `begin` on
    // The size is tested before a line is added, so the last one may pass the limit: with maxBytes
    // 10 and lines of 7 bytes including the feed, begin goes 0, 7, 14 and the block gets two
    // lines.
    while (spans.size() < maxLines && (spans.empty() || std::size_t(begin) < maxBytes)) {
        const qsizetype feed = m_buffer.indexOf('\n', searchFrom);
        if (feed < 0) {
            // One byte more may still be the carriage return of a line of the largest length.
            if (std::size_t(m_buffer.size() - begin) > m_maxLineBytes + 1) {
                throw FormatError(u"Line %1 is longer than %2 bytes."_s.arg(m_linesRead + spans.size())
                                      .arg(m_maxLineBytes));
            }
            // Resumes after the bytes already searched, so a line spanning many chunks is not
            // scanned from its start each time.
            searchFrom = m_buffer.size();
            if (!ReadChunk()) {
                // Bytes after the last feed form a final line; a stream ending in a feed adds no
                // empty one.
                if (begin < m_buffer.size()) {
                    spans.emplace_back(begin, m_buffer.size());
                    begin = m_buffer.size();
                }
                break;
            }
            continue;
        }
        qsizetype end = feed;
        if (end > begin && m_buffer.at(end - 1) == '\r') {
            --end;
        }
        if (std::size_t(end - begin) > m_maxLineBytes) {
            throw FormatError(
                u"Line %1 is longer than %2 bytes."_s.arg(m_linesRead + spans.size()).arg(m_maxLineBytes));
        }
        spans.emplace_back(begin, end);
        begin = feed + 1;
        searchFrom = begin;
    }
    // The copy starts at the buffer's first byte, so the offsets in spans hold for it unchanged.
    block.bytes = m_buffer.first(begin);
    m_buffer.remove(0, begin);
    block.lines.clear();
    block.lines.reserve(spans.size());
    for (const auto& [from, to] : spans) {
        block.lines.emplace_back(block.bytes.constData() + from, std::size_t(to - from));
    }
    m_linesRead += spans.size();
    // Also false when maxLines is 0, so callers need to pass at least 1.
    return !spans.empty();
}

} // namespace vellora
