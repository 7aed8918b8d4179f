#pragma once

namespace vellora {

// The schedule's view mode, stored by number in the setting CalendarMode. 3 and 4 are modes the
// schedule does not offer but that stored settings may still hold.
enum class CalendarMode
{
    Day = 0,
    WorkWeek = 1,
    Week = 2,
    SixDayWeek = 5
};

namespace CalendarModeExtensions {

// Day columns of the week view: Day 1, WorkWeek 5, Week 7, 3 -> 5, 4 -> 1, SixDayWeek 6, else 0.
int GetDesktopWeekViewColumns(CalendarMode mode);

} // namespace CalendarModeExtensions

} // namespace vellora
