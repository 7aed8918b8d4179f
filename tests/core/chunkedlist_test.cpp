#include "core/chunkedlist.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vellora;

namespace {

QList<int> Numbers(int count)
{
    QList<int> rows;
    for (int i = 0; i < count; ++i) {
        rows.append(i);
    }
    return rows;
}

} // namespace

// Sizes around the block boundaries, where a position maps to the wrong block first.
TEST(ChunkedListTest, HoldsTheRowsInOrderAcrossBlocks)
{
    constexpr qsizetype block = ChunkedList<int>::BlockSize;
    for (const qsizetype count : {qsizetype(0), qsizetype(1), block - 1, block, block + 1, 3 * block + 7}) {
        const QList<int> rows = Numbers(static_cast<int>(count));
        const ChunkedList<int> list(rows);
        // Split by moving the rows of a list read whole, the same rows in the same blocks.
        const ChunkedList<int> moved{QList<int>(rows)};
        EXPECT_TRUE(moved == list) << count;
        ASSERT_EQ(list.size(), count);
        EXPECT_EQ(list.toList(), rows) << count;
        EXPECT_TRUE(std::equal(list.begin(), list.end(), rows.begin(), rows.end())) << count;
        if (count > 0) {
            EXPECT_EQ(list.last(), count - 1);
            const auto found = std::lower_bound(list.begin(), list.end(), static_cast<int>(count - 1));
            EXPECT_EQ(found.index(), count - 1);
        }
    }
}

TEST(ChunkedListTest, ChangingACopyLeavesTheOriginalAlone)
{
    constexpr qsizetype block = ChunkedList<int>::BlockSize;
    const QList<int> rows = Numbers(static_cast<int>(2 * block));
    const ChunkedList<int> original(rows);
    ChunkedList<int> copy = original;
    copy.replace(block, -1);
    copy.replace(0, -2);
    copy.append(-3); // the last block is full: a new one starts
    copy.append(-4);
    EXPECT_EQ(original.toList(), rows);
    EXPECT_EQ(copy.size(), 2 * block + 2);
    EXPECT_EQ(copy[0], -2);
    EXPECT_EQ(copy[block], -1);
    EXPECT_EQ(copy[2 * block + 1], -4);

    // A copy of the copy shares the new last block; appending to one leaves the other alone.
    ChunkedList<int> second = copy;
    second.append(-5);
    EXPECT_EQ(copy.size(), 2 * block + 2);
    EXPECT_EQ(second.last(), -5);
    EXPECT_EQ(copy.last(), -4);
}
