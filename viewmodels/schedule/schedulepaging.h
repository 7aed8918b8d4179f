#pragma once

#include "common/datetime.h"

#include <QList>

namespace vellora::SchedulePaging {

// The schedule's calendar modes by their stored number (the setting CalendarMode).
enum Mode
{
    Day = 0,
    WorkWeek = 1,
    Week = 2,
    Month = 3,
    OneColumn = 4,
    SixDayWeek = 5,
};

// The date the schedule opens on: today in the one-day modes, else the Monday on or before today
// (on a Sunday the Monday six days before), the first of the month in month mode.
DateTime InitialDate(int mode, const DateTime& today);

// The shown date one page on (+1) or back (-1): a day in the one-day modes, seven days in the week
// modes, a calendar month in month mode (31 March back gives the end of February). An unknown
// mode keeps the date. Dates carry no time zone, so a daylight-saving change moves nothing.
DateTime Page(int mode, const DateTime& date, int direction);

// The days the schedule shows for the shown date, ascending, at 00:00: the day itself in the
// one-day modes, the first five, six or seven days of its Monday-based week, or every day of its
// month.
QList<DateTime> VisibleDays(int mode, const DateTime& date);

// Zoom bounds and step; a step is done in single precision and clamped, so 2.95 gives 3.
inline constexpr float MinZoom = 0.5f;
inline constexpr float MaxZoom = 3.0f;
float ZoomIn(float zoom);
float ZoomOut(float zoom);

} // namespace vellora::SchedulePaging
