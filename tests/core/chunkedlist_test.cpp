#include "common/chunkedlist.h"
#include "core/storelookups.h"
#include "models/attendance.h"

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

// A table read in key order is searched by halving; one out of order (a read SQLite returned in
// another order) must still find every row, and an id of no row finds none.
TEST(StoreLookupsTest, FindsEveryRowByIdInOrderedAndUnorderedTables)
{
    constexpr int count = 2 * ChunkedList<Attendance>::BlockSize + 5;
    QList<Attendance> ordered;
    for (int id = 1; id <= count; ++id) {
        Attendance row;
        row.id = 2 * id;
        ordered.append(row);
    }
    QList<Attendance> unordered = ordered;
    std::reverse(unordered.begin(), unordered.begin() + count / 2);
    for (const QList<Attendance>& rows : {ordered, unordered}) {
        const ChunkedList<Attendance> table(rows);
        for (const int id : {2, 4, count - 1, count + 1, 2 * count}) {
            const std::optional<Attendance> found = StoreLookups::FindById(table, id);
            ASSERT_TRUE(found.has_value()) << id;
            EXPECT_EQ(found->id, id);
        }
        EXPECT_FALSE(StoreLookups::FindById(table, 3).has_value());
        EXPECT_FALSE(StoreLookups::FindById(table, 2 * count + 2).has_value());
    }
}
