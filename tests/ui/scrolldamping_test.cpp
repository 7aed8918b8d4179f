#include "ui/Controls/scrolldamping.h"

#include <gtest/gtest.h>

#include <vector>

namespace vellora {
namespace {

struct DampingCase
{
    const char* name;
    std::vector<QPointF> offsets;
    std::vector<QPointF> expected;
};

// Small sideways drift during a vertical scroll is held back; horizontal panning alone always
// passes, however slow.
TEST(ScrollDamping, HoldsSidewaysDriftOnlyWhileScrollingVertically)
{
    const DampingCase cases[] = {
        {"first offset passes", {{100, 0}}, {{100, 0}}},
        {"drift of 5 while scrolling down is held", {{100, 0}, {105, 40}}, {{100, 0}, {100, 40}}},
        {"drift of exactly 8 is held", {{100, 0}, {108, 40}}, {{100, 0}, {100, 40}}},
        {"a move of 9 passes", {{100, 0}, {109, 40}}, {{100, 0}, {109, 40}}},
        {"repeated drift stays held",
         {{100, 0}, {105, 10}, {100, 20}, {105, 30}},
         {{100, 0}, {100, 10}, {100, 20}, {100, 30}}},
        {"slow horizontal panning passes",
         {{100, 0}, {105, 0}, {110, 0}, {115, 0}},
         {{100, 0}, {105, 0}, {110, 0}, {115, 0}}},
        {"the vertical offset always passes", {{0, 0}, {3, 7}, {3, 9}}, {{0, 0}, {0, 7}, {0, 9}}},
    };
    for (const DampingCase& c : cases) {
        ScrollDamping damping;
        for (std::size_t i = 0; i < c.offsets.size(); ++i)
            EXPECT_EQ(damping.filter(c.offsets[i]), c.expected[i]) << c.name << " step " << i;
    }
}

// Each view holds its own offset: a second calendar does not start from the first one's.
TEST(ScrollDamping, HeldOffsetBelongsToOneView)
{
    ScrollDamping first;
    first.filter({300, 0});
    ScrollDamping second;
    EXPECT_EQ(second.filter({0, 0}), QPointF(0, 0));
    EXPECT_EQ(second.filter({5, 20}), QPointF(0, 20));
    first.reset();
    EXPECT_EQ(first.filter({305, 20}), QPointF(305, 20));
}

} // namespace
} // namespace vellora
