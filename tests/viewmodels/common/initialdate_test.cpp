#include "viewmodels/common/commands.h"

#include "fakenavigation.h"
#include "mainfakes.h"

#include <gtest/gtest.h>

namespace vellora::test {
namespace {

// December 2026 begins on a Tuesday; Monday 7 to Sunday 13 is a whole week.
struct InitialDateCase
{
    const char* name;
    const char* page;
    int mode;
    DateTime today;
    DateTime shown;
    DateTime expected;
};

class InitialDateForDialog : public ::testing::TestWithParam<InitialDateCase>
{
protected:
    void TearDown() override { DateTime::SetClock({}); }
};

TEST_P(InitialDateForDialog, FollowsTheShownRangeOfTheSchedule)
{
    const InitialDateCase& c = GetParam();
    // Today is taken in local time; noon keeps the date on both sides of UTC.
    const DateTime today = c.today;
    DateTime::SetClock([today] { return today.AddHours(12).SpecifyKind(DateTimeKind::Utc); });
    FakeNavigation navigation;
    navigation.stack.push_back({QString::fromUtf8(c.page), {}});
    EXPECT_EQ(Commands::GetInitialDateForDialog(navigation, c.mode, c.shown), c.expected)
        << c.expected.ToString(u"yyyy-MM-dd").toStdString();
}

const char* Schedule = "Views.ScheduleView";
const char* Home = "Views.HomeView";

INSTANTIATE_TEST_SUITE_P(
    Modes, InitialDateForDialog,
    ::testing::Values(
        // Away from the schedule: today, whatever the mode and the date.
        InitialDateCase{"OtherPageDay", Home, 0, DateTime(2026, 12, 9), DateTime(2027, 3, 1),
                        DateTime(2026, 12, 9)},
        InitialDateCase{"OtherPageMonth", Home, 3, DateTime(2026, 12, 9), DateTime(2027, 3, 1),
                        DateTime(2026, 12, 9)},
        InitialDateCase{"Day", Schedule, 0, DateTime(2026, 12, 9), DateTime(2027, 3, 2),
                        DateTime(2027, 3, 2)},
        // Five-day week of Monday the 7th: today inside, on the Saturday after (7 + 5), then the Sunday.
        InitialDateCase{"WorkWeekToday", Schedule, 1, DateTime(2026, 12, 9), DateTime(2026, 12, 7),
                        DateTime(2026, 12, 9)},
        InitialDateCase{"WorkWeekSaturday", Schedule, 1, DateTime(2026, 12, 12), DateTime(2026, 12, 7),
                        DateTime(2026, 12, 12)},
        InitialDateCase{"WorkWeekSunday", Schedule, 1, DateTime(2026, 12, 13), DateTime(2026, 12, 7),
                        DateTime(2026, 12, 7)},
        // A later week shown (by any of its days): its Monday.
        InitialDateCase{"WeekLater", Schedule, 2, DateTime(2026, 12, 9), DateTime(2026, 12, 17),
                        DateTime(2026, 12, 14)},
        InitialDateCase{"SixDayWeekEarlier", Schedule, 5, DateTime(2026, 12, 30), DateTime(2026, 12, 9),
                        DateTime(2026, 12, 7)},
        // The Sunday that summer time begins on belongs to the week of the Monday before.
        InitialDateCase{"WeekOverDaylightSaving", Schedule, 2, DateTime(2027, 3, 10), DateTime(2027, 3, 28),
                        DateTime(2027, 3, 22)},
        InitialDateCase{"MonthCurrent", Schedule, 3, DateTime(2026, 12, 9), DateTime(2026, 12, 28),
                        DateTime(2026, 12, 9)},
        InitialDateCase{"MonthOther", Schedule, 3, DateTime(2026, 12, 9), DateTime(2027, 2, 17),
                        DateTime(2027, 2, 1)},
        // The same month of another year is another month.
        InitialDateCase{"MonthOtherYear", Schedule, 3, DateTime(2026, 12, 9), DateTime(2025, 12, 17),
                        DateTime(2025, 12, 1)},
        InitialDateCase{"SingleColumn", Schedule, 4, DateTime(2026, 12, 9), DateTime(2027, 2, 17),
                        DateTime(2026, 12, 9)},
        InitialDateCase{"UnknownMode", Schedule, 9, DateTime(2026, 12, 9), DateTime(2027, 2, 17),
                        DateTime(2026, 12, 9)}),
    [](const ::testing::TestParamInfo<InitialDateCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vellora::test
