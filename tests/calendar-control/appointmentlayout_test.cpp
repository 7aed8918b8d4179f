/*
 * Feeds lists of wall-clock spans to AppointmentLayout::LayoutWeek and compares the resulting
 * rows, overlap groups, columns and placements with values worked out by hand. The table cases all
 * put their items on Monday and write every length in hours, which the Hours helper and a division
 * by 24 turn into the fractions that the layout answers. They share one parameterized test, which
 * also expects the other six days to stay empty. Three further tests cover what one Monday cannot
 * show: which day an item belongs to, a day with a clock change, and the order of the placed
 * items.
 */
#include "calendar-control/appointmentlayout.h"
#include "calendar-control/datetimehelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using namespace vellora;

namespace {

// Monday 4 March 2024 begins the week of every case.
const QDate WeekStart(2024, 3, 4);

// Days count from WeekStart and may lie outside the week: -1 is the Sunday before, 7 the Monday
// after. The end has its own day, so that a span can run over midnight or end exactly on it.
AppointmentSpan At(int day, QTime begin, int endDay, QTime end)
{
    return {DateTimeHelper::WallClockMsecs(QDateTime(WeekStart.addDays(day), begin)),
            DateTimeHelper::WallClockMsecs(QDateTime(WeekStart.addDays(endDay), end)), true, true};
}

// Takes hours from 0 to 23 only, as QTime(24, 0) is not a valid time. An end at midnight is
// therefore written with At and hour 0 of the next day.
AppointmentSpan Monday(int beginHour, int endHour)
{
    return At(0, QTime(beginHour, 0), 0, QTime(endHour, 0));
}

struct ExpectedItem
{
    // Position in the list given to LayoutWeek, not in the placed order, so items that are not
    // shown still count.
    int ItemIndex;
    int Column;
    int ColumnCount;
    double Top;    // hours
    double Height; // hours
};

struct Case
{
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    std::vector<AppointmentSpan> Items;
    // Entry is the index of a group here and the index of an item in the rows of a column; -1
    // marks a gap in both.
    std::vector<LayoutRow> DayRows; // weights in 24ths of the day
    // Nested as group, then column, then row. The weights of a column are shares of its group's
    // height, not of the day, and add up to 1.
    std::vector<std::vector<std::vector<LayoutRow>>> GroupColumns;
    std::vector<ExpectedItem> Placed; // in reading order
};

std::vector<LayoutRow> Hours(std::vector<LayoutRow> rows, double unit = 24)
{
    for (LayoutRow& row : rows) {
        row.Weight /= unit;
    }
    return rows;
}

// A differing size ends only this function, before an index could run past the shorter list; the
// calling test goes on with its other checks.
void ExpectRows(const std::vector<LayoutRow>& actual, const std::vector<LayoutRow>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_DOUBLE_EQ(actual[i].Weight, expected[i].Weight) << "row " << i;
        EXPECT_EQ(actual[i].Entry, expected[i].Entry) << "row " << i;
    }
}

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Case. Without it
// a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.Name;
}

class AppointmentLayoutDay : public testing::TestWithParam<Case>
{};

TEST_P(AppointmentLayoutDay, PlacesRowsColumnsAndGroups)
{
    const Case& c = GetParam();
    const WeekLayout week = AppointmentLayout::LayoutWeek(c.Items, WeekStart, 7);
    ASSERT_EQ(week.Days.size(), 7u);
    const DayLayout& monday = week.Days[0];
    ExpectRows(monday.Rows, c.DayRows);
    ASSERT_EQ(monday.Groups.size(), c.GroupColumns.size());
    for (std::size_t g = 0; g < monday.Groups.size(); ++g) {
        // The sizes are asserted before the loop below indexes both sides with k. ColumnCount is
        // compared as well, because it is a value of its own beside the list of columns.
        ASSERT_EQ(monday.Groups[g].Columns.size(), c.GroupColumns[g].size()) << "group " << g;
        EXPECT_EQ(monday.Groups[g].ColumnCount, static_cast<int>(c.GroupColumns[g].size()));
        for (std::size_t k = 0; k < c.GroupColumns[g].size(); ++k) {
            SCOPED_TRACE(testing::Message() << "group " << g << " column " << k);
            ExpectRows(monday.Groups[g].Columns[k], c.GroupColumns[g][k]);
        }
    }
    ASSERT_EQ(week.Placed.size(), c.Placed.size());
    for (std::size_t i = 0; i < c.Placed.size(); ++i) {
        const PlacedAppointment& placed = week.Placed[i];
        const ExpectedItem& expected = c.Placed[i];
        SCOPED_TRACE(testing::Message() << "placed " << i);
        EXPECT_EQ(placed.ItemIndex, expected.ItemIndex);
        EXPECT_EQ(placed.Day, 0);
        EXPECT_EQ(placed.Column, expected.Column);
        EXPECT_EQ(placed.ColumnCount, expected.ColumnCount);
        EXPECT_DOUBLE_EQ(placed.Top, expected.Top / 24);
        EXPECT_DOUBLE_EQ(placed.Height, expected.Height / 24);
    }
    // An item that runs over midnight must leave nothing on the next day, so each later day is a
    // single empty row.
    for (int day = 1; day < 7; ++day) {
        ExpectRows(week.Days[static_cast<std::size_t>(day)].Rows, {{1.0, -1}});
    }
}

// Items that touch share a group, but an item may take a column as soon as the one before it there
// has ended. With 8-10, 9-11 and 10-12 the group lasts 4 hours: items 0 and 2 fill column 0 with
// 2/4 each, and item 1 has column 1 with gaps of 1/4 around it. The placed order is then 0, 2, 1.
// A reversed item gets 0.25 hours, or less where the day ends sooner, such as 10 minutes at 23:50.
const Case DayCases[] = {
    {"EmptyDayIsOneEmptyRow", {}, {{1.0, -1}}, {}, {}},
    {"ChainStartingAtTheEndJoinsTheGroup",
     {Monday(8, 9), Monday(9, 10)},
     Hours({{8, -1}, {2, 0}, {14, -1}}),
     {{Hours({{1, 0}, {1, 1}}, 2)}},
     {{0, 0, 1, 8, 1}, {1, 0, 1, 9, 1}}},
    {"ThreeOverlapsTakeColumnsZeroOneZero",
     {Monday(8, 10), Monday(9, 11), Monday(10, 12)},
     Hours({{8, -1}, {4, 0}, {12, -1}}),
     {{Hours({{2, 0}, {2, 2}}, 4), Hours({{1, -1}, {2, 1}, {1, -1}}, 4)}},
     {{0, 0, 2, 8, 2}, {2, 0, 2, 10, 2}, {1, 1, 2, 9, 2}}},
    {"SeparateItemsMakeTwoGroups",
     {Monday(8, 9), Monday(10, 11)},
     Hours({{8, -1}, {1, 0}, {1, -1}, {1, 1}, {13, -1}}),
     {{Hours({{1, 0}}, 1)}, {Hours({{1, 1}}, 1)}},
     {{0, 0, 1, 8, 1}, {1, 0, 1, 10, 1}}},
    {"EqualBeginsKeepTheOrderOfTheItems",
     {Monday(9, 10), Monday(9, 11)},
     Hours({{9, -1}, {2, 0}, {13, -1}}),
     {{Hours({{1, 0}, {1, -1}}, 2), Hours({{2, 1}}, 2)}},
     {{0, 0, 2, 9, 1}, {1, 1, 2, 9, 2}}},
    {"ItemOverMidnightShowsToTheBottomOfItsStartDay",
     {At(0, QTime(22, 0), 1, QTime(2, 0))},
     Hours({{22, -1}, {2, 0}}),
     {{Hours({{1, 0}}, 1)}},
     {{0, 0, 1, 22, 2}}},
    {"EndAtMidnightFillsTheDay",
     {At(0, QTime(20, 0), 1, QTime(0, 0))},
     Hours({{20, -1}, {4, 0}}),
     {{Hours({{1, 0}}, 1)}},
     {{0, 0, 1, 20, 4}}},
    {"ItemsNotShownCountForThePositions",
     {Monday(8, 8), AppointmentSpan{0, 1000, false, true}, Monday(10, 11)},
     Hours({{10, -1}, {1, 0}, {13, -1}}),
     {{Hours({{1, 2}}, 1)}},
     {{2, 0, 1, 10, 1}}},
    {"EndBeforeBeginIsShownShortAtItsBegin",
     {At(0, QTime(10, 0), 0, QTime(9, 0))},
     Hours({{10, -1}, {0.25, 0}, {13.75, -1}}),
     {{Hours({{1, 0}}, 1)}},
     {{0, 0, 1, 10, 0.25}}},
    {"ReversedItemLateInTheDayStaysInsideIt",
     {At(0, QTime(23, 50), 0, QTime(1, 0))},
     Hours({{23 + 50.0 / 60, -1}, {10.0 / 60, 0}}),
     {{Hours({{1, 0}}, 1)}},
     {{0, 0, 1, 23 + 50.0 / 60, 10.0 / 60}}},
    {"FreedColumnIsTakenAgainInsideTheGroup",
     // The third item overlaps only the second, yet the first column is free again at 10:30.
     {Monday(8, 10), Monday(9, 12), At(0, QTime(10, 30), 0, QTime(11, 0)),
      At(0, QTime(10, 45), 0, QTime(13, 0))},
     Hours({{8, -1}, {5, 0}, {11, -1}}),
     {{Hours({{2, 0}, {0.5, -1}, {0.5, 2}, {2, -1}}, 5), Hours({{1, -1}, {3, 1}, {1, -1}}, 5),
       Hours({{2.75, -1}, {2.25, 3}}, 5)}},
     {{0, 0, 3, 8, 2}, {2, 0, 3, 10.5, 0.5}, {1, 1, 3, 9, 3}, {3, 2, 3, 10.75, 2.25}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, AppointmentLayoutDay, testing::ValuesIn(DayCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.Name; });

TEST(AppointmentLayout, PlacesItemsOnTheirDayOfTheWeekOnly)
{
    const std::vector<AppointmentSpan> items = {
        At(2, QTime(8, 0), 2, QTime(9, 0)),            // Wednesday
        At(-1, QTime(8, 0), -1, QTime(9, 0)),          // Sunday before the week
        At(7, QTime(8, 0), 7, QTime(9, 0)),            // Monday after it
        At(6, QTime(8, 0), 6, QTime(9, 0)),            // Sunday, a day without a column when five are shown
        At(4, QTime(23, 59, 59, 999), 5, QTime(1, 0)), // the last millisecond of Friday
    };
    // Five columns end with Friday, so only Wednesday and Friday are placed. The Sunday item lies
    // in the week but has no column.
    const WeekLayout five = AppointmentLayout::LayoutWeek(items, WeekStart, 5);
    ASSERT_EQ(five.Days.size(), 5u);
    ASSERT_EQ(five.Placed.size(), 2u);
    EXPECT_EQ(five.Placed[0].ItemIndex, 0);
    EXPECT_EQ(five.Placed[0].Day, 2);
    EXPECT_EQ(five.Placed[1].ItemIndex, 4);
    EXPECT_EQ(five.Placed[1].Day, 4);
    // One millisecond is left of Friday: the item must keep some height and still not reach below
    // the bottom of the day.
    EXPECT_TRUE(five.Placed[1].ClippedAtEnd);
    EXPECT_LE(five.Placed[1].Top + five.Placed[1].Height, 1.0);
    EXPECT_GT(five.Placed[1].Height, 0.0);

    // The Monday after has a column now, at index 7, but still gets no item. Wednesday, Friday and
    // Sunday make the three.
    const WeekLayout nine = AppointmentLayout::LayoutWeek(items, WeekStart, 9);
    ASSERT_EQ(nine.Days.size(), 9u);
    EXPECT_EQ(nine.Placed.size(), 3u) << "the Monday after the week is not this week's";
}

TEST(AppointmentLayout, DaylightSavingDayIsTwentyFourHoursOfWallClock)
{
    // Berlin moves its clocks on Sunday 31 March 2024; the item still covers 02:00 .. 04:00 on screen.
    const QDate monday(2024, 3, 25);
    const AppointmentSpan item{DateTimeHelper::WallClockMsecs(QDateTime(QDate(2024, 3, 31), QTime(1, 0))),
                               DateTimeHelper::WallClockMsecs(QDateTime(QDate(2024, 3, 31), QTime(4, 0))),
                               true, true};
    const WeekLayout week = AppointmentLayout::LayoutWeek(std::vector{item}, monday, 7);
    ASSERT_EQ(week.Placed.size(), 1u);
    EXPECT_EQ(week.Placed[0].Day, 6);
    // Both values are read off the clock face. Time elapsed across a skipped hour would make the
    // height 2/24 instead.
    EXPECT_DOUBLE_EQ(week.Placed[0].Top, 1.0 / 24);
    EXPECT_DOUBLE_EQ(week.Placed[0].Height, 3.0 / 24);
}

TEST(AppointmentLayout, ReadingOrderIsDayGroupColumnTime)
{
    const std::vector<AppointmentSpan> items = {
        At(1, QTime(8, 0), 1, QTime(9, 0)), Monday(14, 15), Monday(8, 10), Monday(9, 11), Monday(10, 12),
        At(1, QTime(7, 0), 1, QTime(8, 0)),
    };
    // On Monday items 2, 3 and 4 form the group from 8 to 12, read column by column as 2, 4, 3,
    // and item 1 follows in a group of its own. On Tuesday items 5 and 0 touch at 8:00 and share
    // one column, earliest first.
    const WeekLayout week = AppointmentLayout::LayoutWeek(items, WeekStart, 7);
    std::vector<int> order;
    for (const PlacedAppointment& placed : week.Placed) {
        order.push_back(placed.ItemIndex);
    }
    EXPECT_THAT(order, testing::ElementsAre(2, 4, 3, 1, 5, 0));
}

} // namespace
