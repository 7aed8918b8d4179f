/*
 * Checks the date and zoom arithmetic of the schedule on plain values, with no view model,
 * settings or clock involved. A table drives the paging cases, one test for each row, and separate
 * tests cover the opening date, the days a mode shows and the zoom limits. The expected dates are
 * written out as literals and not computed, so a slip in the calendar arithmetic cannot hide in
 * both sides of a comparison.
 */
#include "viewmodels/schedule/schedulepaging.h"

#include <gtest/gtest.h>

namespace vellora {
namespace {

using namespace SchedulePaging;

struct PageCase
{
    const char* name;
    int mode;
    DateTime from;
    // A page forward is 1 and a page back is -1, counted in the mode's own unit.
    int direction;
    DateTime expected;
};

class PagingTest : public ::testing::TestWithParam<PageCase>
{};

TEST_P(PagingTest, PagesByTheModesUnit)
{
    const PageCase& c = GetParam();
    EXPECT_EQ(Page(c.mode, c.from, c.direction), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PagingTest,
    ::testing::Values(
        PageCase{"DayForward", Day, DateTime(2026, 3, 28), 1, DateTime(2026, 3, 29)},
        // Berlin's clocks go forward on 29 March and back on 25 October 2026: a page is still
        // exactly one day or week, at midnight.
        PageCase{"DayOverSpringChange", Day, DateTime(2026, 3, 29), 1, DateTime(2026, 3, 30)},
        PageCase{"WorkWeekOverSpringChange", WorkWeek, DateTime(2026, 3, 23), 1, DateTime(2026, 3, 30)},
        PageCase{"WeekBackOverAutumnChange", Week, DateTime(2026, 10, 26), -1, DateTime(2026, 10, 19)},
        PageCase{"SixDayWeekForward", SixDayWeek, DateTime(2026, 10, 19), 1, DateTime(2026, 10, 26)},
        PageCase{"MonthBackFromMarch31", Month, DateTime(2027, 3, 31), -1, DateTime(2027, 2, 28)},
        PageCase{"MonthBackInLeapYear", Month, DateTime(2028, 3, 31), -1, DateTime(2028, 2, 29)},
        PageCase{"OneColumnPagesADay", OneColumn, DateTime(2026, 5, 5), 1, DateTime(2026, 5, 6)},
        PageCase{"UnknownModeStays", 9, DateTime(2026, 5, 5), 1, DateTime(2026, 5, 5)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SchedulePaging, OpensOnTodayOrItsMonday)
{
    // The time of 15:00 has to drop out, since the dates compared below are at midnight. Weeks
    // begin on Monday, so this Sunday closes the week of 23 March and does not open the next.
    const DateTime sunday(2026, 3, 29, 15, 0);
    EXPECT_EQ(InitialDate(Day, sunday), DateTime(2026, 3, 29));
    EXPECT_EQ(InitialDate(WorkWeek, sunday), DateTime(2026, 3, 23)); // six days before
    EXPECT_EQ(InitialDate(Week, DateTime(2026, 3, 23, 7, 0)), DateTime(2026, 3, 23));
    EXPECT_EQ(InitialDate(SixDayWeek, sunday), DateTime(2026, 3, 23));
    EXPECT_EQ(InitialDate(Month, sunday), DateTime(2026, 3, 1));
}

TEST(SchedulePaging, ShowsTheDaysItsNameSays)
{
    const DateTime thursday(2026, 10, 22);
    EXPECT_EQ(VisibleDays(Day, thursday), QList<DateTime>{thursday});
    EXPECT_EQ(VisibleDays(OneColumn, thursday), QList<DateTime>{thursday});
    const QList<DateTime> workWeek = VisibleDays(WorkWeek, thursday);
    // The size is asserted before first() and last(), which must not be called on an empty list.
    ASSERT_EQ(workWeek.size(), 5);
    EXPECT_EQ(workWeek.first(), DateTime(2026, 10, 19));
    EXPECT_EQ(workWeek.last(), DateTime(2026, 10, 23));
    EXPECT_EQ(VisibleDays(SixDayWeek, thursday).size(), 6);
    const QList<DateTime> week = VisibleDays(Week, thursday);
    ASSERT_EQ(week.size(), 7);
    EXPECT_EQ(week.last(), DateTime(2026, 10, 25)); // the Sunday the clocks go back
    const QList<DateTime> month = VisibleDays(Month, DateTime(2028, 2, 10));
    ASSERT_EQ(month.size(), 29);
    EXPECT_EQ(month.first(), DateTime(2028, 2, 1));
    EXPECT_EQ(month.last(), DateTime(2028, 2, 29));
}

TEST(SchedulePaging, ZoomStepsClampAtTheBounds)
{
    EXPECT_EQ(ZoomIn(2.95f), 3.0f);
    EXPECT_EQ(ZoomIn(3.0f), 3.0f);
    EXPECT_EQ(ZoomOut(0.55f), 0.5f);
    EXPECT_EQ(ZoomOut(0.5f), 0.5f);
    // Steps up from 1 never pass 3 and reach it exactly.
    float zoom = 1.0f;
    // The limit is checked after each step, so an overshoot on the way up cannot be hidden by a
    // later clamp.
    for (int i = 0; i < 30; ++i) {
        zoom = ZoomIn(zoom);
        EXPECT_LE(zoom, 3.0f);
    }
    EXPECT_EQ(zoom, 3.0f);
}

} // namespace
} // namespace vellora
