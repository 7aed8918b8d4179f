/*
 * Checks that a reader splits a device's bytes into lines and hands them out in blocks bounded by
 * line count and size. One test compares whole results for several chunk sizes, and the other
 * checks that an overlong line stops the reading early.
 */
#include "core/lineblockreader.h"

#include "common/error.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vellora;
using namespace Qt::StringLiterals;

namespace {

// The blocks a reader hands out, each as its lines.
std::vector<std::vector<std::string>> Blocks(const QByteArray& text, std::size_t chunk, std::size_t maxLines,
                                             std::size_t maxBytes)
{
    QBuffer device;
    device.setData(text);
    device.open(QIODevice::ReadOnly);
    LineBlockReader reader(device, 64, chunk);
    std::vector<std::vector<std::string>> blocks;
    LineBlockReader::Block block;
    while (reader.Next(block, maxLines, maxBytes)) {
        // The lines are copied into strings because the same block is filled again by the next
        // call.
        blocks.emplace_back(block.lines.begin(), block.lines.end());
    }
    EXPECT_TRUE(block.lines.empty());
    return blocks;
}

} // namespace

// Small chunks put line ends, and the two bytes of a "\r\n", on every side of a chunk boundary.
TEST(LineBlockReaderTest, SplitsLinesAcrossChunksIntoBoundedBlocks)
{
    using Lines = std::vector<std::vector<std::string>>;
    struct Case
    {
        const char* name;
        QByteArray text;
        std::size_t maxLines;
        // The limit is tested before a line is added, not after. With a limit of 6, "aaaa" leaves
        // room, so "bbbb" still joins the block, and "cc" starts the next one.
        std::size_t maxBytes;
        Lines blocks;
    };
    const Case cases[] = {
        {"empty", "", 10, 100, {}},
        {"CR LF and bare LF", "ab\r\ncd\nef\r\n", 10, 100, {{"ab", "cd", "ef"}}},
        {"a last line without an end", "ab\ncd", 10, 100, {{"ab", "cd"}}},
        {"empty lines inside stay lines", "a\n\n\r\nb\n", 10, 100, {{"a", "", "", "b"}}},
        {"a lone CR inside a line stays", "a\rb\n", 10, 100, {{"a\rb"}}},
        {"lines a block", "1\n2\n3\n4\n5\n", 2, 100, {{"1", "2"}, {"3", "4"}, {"5"}}},
        {"bytes a block, one line at least", "aaaa\nbbbb\ncc\nd\n", 10, 6, {{"aaaa", "bbbb"}, {"cc", "d"}}},
        {"a line longer than a block", "aaaaaaaaaa\nb\n", 10, 4, {{"aaaaaaaaaa"}, {"b"}}},
        {"a line of the largest length", QByteArray(64, 'x') + "\r\n", 10, 100, {{std::string(64, 'x')}}},
    };
    for (const auto& c : cases) {
        // The chunk size must not influence the result. Size 1 separates every "\r" from its "\n",
        // and 1024 takes each text in one read.
        for (const std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(1024)}) {
            EXPECT_EQ(Blocks(c.text, chunk, c.maxLines, c.maxBytes), c.blocks)
                << c.name << ", chunk " << chunk;
        }
    }
}

// A stream without line ends is refused once it passes the longest line, not read to its end.
TEST(LineBlockReaderTest, RefusesAnOverlongLineBeforeReadingOn)
{
    QBuffer device;
    device.setData(QByteArray("short\n") + QByteArray(1 << 20, 'x') + "\n");
    device.open(QIODevice::ReadOnly);
    LineBlockReader reader(device, 64, 16);
    LineBlockReader::Block block;
    try {
        reader.Next(block, 10, 1000);
        FAIL() << "no error";
    } catch (const FormatError& e) {
        // The overlong line is the second one, as the message counts lines from zero.
        EXPECT_EQ(e.Message(), u"Line 1 is longer than 64 bytes."_s);
    }
    // The bound is 102 bytes: the 6 of the first line, the 64 allowed and two chunks of 16, out of
    // more than a million available.
    EXPECT_LT(device.pos(), 6 + 64 + 2 * 16);
}
