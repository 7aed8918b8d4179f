/*
 * Checks how the calendar's scroll area sizes its grid and picks a scroll offset, as plain
 * arithmetic without a view. Small builders set up an input, the table pairs each input with the
 * expected grid and offset, and one parameterised test runs every row through Update. Separate
 * tests cover a negative viewport and scrolling an item into view.
 */
#include "calendar-control/scrollarea.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vellora;

namespace {

constexpr std::int64_t Hour = 60LL * 60 * 1000;

struct Case
{
    // Also becomes the suffix of the test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* Name;
    ScrollArea::Input Input;
    QSizeF Grid;
    // Empty means that Update must leave the current offset alone, which differs from an offset of
    // (0, 0).
    std::optional<QPointF> Offset;
};

ScrollArea::Input Working(QSizeF viewport, double zoom = 1, bool forced = false, QPointF current = {})
{
    ScrollArea::Input input;
    input.BeginOfTheDay = 6 * Hour;
    input.EndOfTheDay = 18 * Hour;
    input.Viewport = viewport;
    input.ZoomFactor = zoom;
    input.Forced = forced;
    input.CurrentOffset = current;
    return input;
}

// A current offset equal to lastSet stands for a user who has not scrolled since; a different one,
// such as 320 against 300, for a user who has.
ScrollArea::Input SetBefore(ScrollArea::Input input, QPointF lastSet)
{
    input.LastSetOffset = lastSet;
    return input;
}

ScrollArea::Input WithoutWeekend(ScrollArea::Input input, int firstVisible)
{
    input.VisibleDayCount = 5;
    input.FirstVisibleDay = firstVisible;
    return input;
}

ScrollArea::Input WholeDay(QSizeF viewport, double zoom, QPointF current = {})
{
    ScrollArea::Input input;
    input.Viewport = viewport;
    input.ZoomFactor = zoom;
    input.CurrentOffset = current;
    return input;
}

ScrollArea::Input EndingLate(std::int64_t end)
{
    ScrollArea::Input input = Working({700, 600});
    input.EndOfTheDay = end;
    return input;
}

// Twelve working hours fill a height of 600, so 24 hours take 600 * 24 / 12 = 1200 and 06:00 lies
// at 300. Five visible days share a width of 700, so each takes 140 and all seven 980; hiding the
// first day shifts x by 140.
const Case Cases[] = {
    {"WorkingDayFillsTheViewAndScrollsToItsBegin", Working({700, 600}), {700, 1200}, QPointF(0, 300)},
    {"ZoomKeepsTheUsersOffset", Working({700, 600}, 2, false, {0, 450}), {700, 2400}, std::nullopt},
    {"ForcedUpdateScrollsBackToTheWorkingDay",
     Working({700, 600}, 2, true, {0, 450}),
     {700, 2400},
     QPointF(0, 600)},
    {"SmallerViewBeforeTheUserScrolledShowsTheWorkingDayAgain",
     SetBefore(Working({700, 560}, 1, false, {0, 300}), {0, 300}),
     {700, 1120},
     QPointF(0, 280)},
    {"SmallerViewAfterTheUserScrolledKeepsTheOffset",
     SetBefore(Working({700, 560}, 1, false, {0, 320}), {0, 300}),
     {700, 1120},
     std::nullopt},
    {"WholeDayFillsTheViewTimesZoom", WholeDay({700, 600}, 1.5), {700, 900}, std::nullopt},
    {"WholeDayNeverSetsTheVerticalOffset", WholeDay({700, 600}, 3, {0, 200}), {700, 1800}, std::nullopt},
    {"HiddenWeekendOfAMondayWeekLiesToTheRight",
     WithoutWeekend(Working({700, 600}), 0),
     {980, 1200},
     QPointF(0, 300)},
    {"HiddenSundayOfASundayWeekLiesToTheLeft",
     WithoutWeekend(Working({700, 600}), 1),
     {980, 1200},
     QPointF(140, 300)},
    {"HiddenWeekendKeepsTheVerticalOffsetOfAWholeDay",
     WithoutWeekend(WholeDay({700, 600}, 2, {0, 250}), 1),
     {980, 1200},
     QPointF(140, 250)},
    {"EndAtMidnightIsTheWholeRestOfTheDay", EndingLate(24 * Hour), {700, 800}, QPointF(0, 200)},
    {"EndAfterMidnightIsCutAtMidnight", EndingLate(30 * Hour), {700, 800}, QPointF(0, 200)},
    {"EndBeforeBeginIsNoWorkingDay", EndingLate(5 * Hour), {700, 600}, std::nullopt},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.Name;
}

class ScrollAreaUpdate : public testing::TestWithParam<Case>
{};

TEST_P(ScrollAreaUpdate, SizesTheGridAndPicksTheOffset)
{
    const Case& c = GetParam();
    const auto result = ScrollArea::Update(c.Input);
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(result->GridSize.width(), c.Grid.width());
    EXPECT_DOUBLE_EQ(result->GridSize.height(), c.Grid.height());
    // Stops the test on a mismatch, since the lines below dereference both offsets.
    ASSERT_EQ(result->Offset.has_value(), c.Offset.has_value());
    if (c.Offset) {
        EXPECT_DOUBLE_EQ(result->Offset->x(), c.Offset->x());
        EXPECT_DOUBLE_EQ(result->Offset->y(), c.Offset->y());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollAreaUpdate, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.Name; });

TEST(ScrollArea, NegativeViewportChangesNothing)
{
    EXPECT_FALSE(ScrollArea::Update(Working({-1, 600})));
}

TEST(ScrollArea, ScrollsAnItemIntoViewOnlyWhenItsBeginIsOutOfSight)
{
    const QSizeF grid(700, 1200);
    // Wednesday 12:00 of a seven-day week: x 200, y 600.
    EXPECT_FALSE(ScrollArea::ScrollIntoView(2, 0.5, 7, grid, QRectF(0, 300, 700, 600)));
    // The visible range is half-open: y 600 is out of sight in 0 to 600 but in sight in 600 to
    // 1200.
    EXPECT_EQ(ScrollArea::ScrollIntoView(2, 0.5, 7, grid, QRectF(0, 0, 700, 600)), QPointF(200, 600))
        << "the bottom edge is outside";
    EXPECT_FALSE(ScrollArea::ScrollIntoView(2, 0.5, 7, grid, QRectF(0, 600, 700, 600)))
        << "the top edge is inside";
}

} // namespace
