/*
 * Checks that ChangeKeyedRows turns one list of rows into another through remove, move and insert
 * steps. Apply stands in for a model: it carries out each step on its own copy at once, checks the
 * positions and counts the steps. One test pins exact counts for chosen cases; the other goes
 * through all small combinations and checks the result, the exact removals and insertions, and a
 * limit on moves.
 */
#include "viewmodels/common/keyedrows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vellora {
namespace {

struct Applied
{
    QList<int> rows;
    int removed = 0;
    int moved = 0;
    int inserted = 0;
};

// Applies the steps to the rows as a model would, checking each position against the rows of
// that moment.
Applied Apply(const QList<int>& rows, const QList<int>& keys)
{
    Applied applied{rows};
    ChangeKeyedRows(rows, keys,
                    {[&](int at) {
                         EXPECT_TRUE(at >= 0 && at < applied.rows.size()) << at;
                         applied.rows.removeAt(at);
                         ++applied.removed;
                     },
                     [&](int from, int to) {
                         EXPECT_TRUE(from >= 0 && from < applied.rows.size() && to >= 0 &&
                                     to < applied.rows.size() && from != to)
                             << from << " " << to;
                         // The target is the index the row has after the move, as in QList::move:
                         // move(0, 3) turns {1, 2, 3, 4} into {2, 3, 4, 1}.
                         applied.rows.move(from, to);
                         ++applied.moved;
                     },
                     [&](int at, int source) {
                         EXPECT_TRUE(at >= 0 && at <= applied.rows.size()) << at;
                         // Here at may equal the size, which appends. The source is an index into
                         // the new keys, not into the rows.
                         applied.rows.insert(at, keys.at(source));
                         ++applied.inserted;
                     }});
    return applied;
}

TEST(KeyedRows, ChangesOnlyTheRowsThatChanged)
{
    // The counts are exact. Reversing four rows takes 3 moves, since one row can stay. In the last
    // case 1 and 3 go, leaving {2, 4, 5}; moving 5 to the front and inserting 6 at 2 gives {5, 2,
    // 6, 4}.
    const struct
    {
        const char* name;
        QList<int> rows;
        QList<int> keys;
        int removed;
        int moved;
        int inserted;
    } cases[] = {
        {"the same", {1, 2, 3}, {1, 2, 3}, 0, 0, 0},
        {"one added in the middle", {1, 2, 3}, {1, 4, 2, 3}, 0, 0, 1},
        {"one added first", {1, 2, 3}, {4, 1, 2, 3}, 0, 0, 1},
        {"one gone", {1, 2, 3}, {1, 3}, 1, 0, 0},
        {"the first moved last", {1, 2, 3, 4}, {2, 3, 4, 1}, 0, 1, 0},
        {"the last moved first", {1, 2, 3, 4}, {4, 1, 2, 3}, 0, 1, 0},
        {"two swapped", {1, 2, 3, 4}, {1, 3, 2, 4}, 0, 1, 0},
        {"reversed", {1, 2, 3, 4}, {4, 3, 2, 1}, 0, 3, 0},
        {"all new", {1, 2}, {3, 4}, 2, 0, 2},
        {"from nothing", {}, {1, 2}, 0, 0, 2},
        {"to nothing", {1, 2}, {}, 2, 0, 0},
        {"gone, moved and added at once", {1, 2, 3, 4, 5}, {5, 2, 6, 4}, 2, 1, 1},
    };
    for (const auto& c : cases) {
        const Applied applied = Apply(c.rows, c.keys);
        EXPECT_EQ(applied.rows, c.keys) << c.name;
        EXPECT_EQ(applied.removed, c.removed) << c.name;
        EXPECT_EQ(applied.moved, c.moved) << c.name;
        EXPECT_EQ(applied.inserted, c.inserted) << c.name;
    }
}

// Every change among five keys (each subset of old rows to each arrangement of new keys) ends in
// the new order, with no more moves than the rows that are out of order.
TEST(KeyedRows, EveryArrangementEndsInTheNewOrder)
{
    const QList<int> pool{1, 2, 3, 4, 5};
    for (int oldMask = 0; oldMask < 32; ++oldMask) {
        QList<int> rows;
        for (int i = 0; i < 5; ++i) {
            // Bit i picks pool[i]: mask 5 gives {1, 3}, mask 0 the empty list.
            if ((oldMask & (1 << i)) != 0) {
                rows << pool.at(i);
            }
        }
        for (int newMask = 0; newMask < 32; ++newMask) {
            std::vector<int> keys;
            for (int i = 0; i < 5; ++i) {
                if ((newMask & (1 << i)) != 0) {
                    // Keys are added in ascending order, which next_permutation needs to visit
                    // every arrangement before it returns false. An empty list still gets one pass
                    // through the do loop.
                    keys.push_back(pool.at(i));
                }
            }
            do {
                const QList<int> wanted(keys.begin(), keys.end());
                const Applied applied = Apply(rows, wanted);
                ASSERT_EQ(applied.rows, wanted) << "from " << oldMask << " to " << newMask;
                int kept = 0;
                for (const int key : rows) {
                    kept += wanted.contains(key) ? 1 : 0;
                }
                // One kept row can always stay in place while the others move around it, so kept -
                // 1 is the limit. The max covers kept == 0, where no move is allowed.
                EXPECT_LE(applied.moved, std::max(0, kept - 1));
                EXPECT_EQ(applied.inserted, wanted.size() - kept);
                EXPECT_EQ(applied.removed, rows.size() - kept);
            } while (std::next_permutation(keys.begin(), keys.end()));
        }
    }
}

} // namespace
} // namespace vellora
