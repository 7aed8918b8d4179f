/*
 * Works out, from a mode number and a date alone, where the schedule opens, how far a page turn
 * goes and which days are on show. It keeps no state, and the day lists are derived anew from
 * whatever date is passed, so that date need not be the first day shown.
 */
#include "viewmodels/schedule/schedulepaging.h"

#include "common/datetimeextensions.h"

#include <algorithm>

namespace vellora::SchedulePaging {

namespace {

int WeekDays(int mode)
{
    // The mode numbers don't follow the length of the week: 1, 5 and 2 give five, six and seven
    // days. Zero means the mode isn't a week.
    switch (mode) {
    case WorkWeek:
        return 5;
    case SixDayWeek:
        return 6;
    case Week:
        return 7;
    default:
        return 0;
    }
}

} // namespace

DateTime InitialDate(int mode, const DateTime& today)
{
    const DateTime day = today.Date();
    if (mode == Day || mode == OneColumn) {
        return day;
    }
    if (mode == Month) {
        return DateTimeExtensions::StartOfMonth(day);
    }
    return DateTimeExtensions::StartOfWeek(day, DayOfWeek::Monday);
}

DateTime Page(int mode, const DateTime& date, int direction)
{
    if (mode == Day || mode == OneColumn) {
        return date.AddDays(direction);
    }
    if (WeekDays(mode) > 0) {
        // A five-day week also moves by seven, so Monday the 10th leads to Monday the 17th and the
        // weekday is kept.
        return date.AddDays(7 * direction);
    }
    if (mode == Month) {
        return date.AddMonths(direction);
    }
    return date;
}

QList<DateTime> VisibleDays(int mode, const DateTime& date)
{
    const DateTime day = date.Date();
    QList<DateTime> days;
    if (const int count = WeekDays(mode); count > 0) {
        const DateTime monday = DateTimeExtensions::StartOfWeek(day, DayOfWeek::Monday);
        for (int i = 0; i < count; ++i) {
            days.append(monday.AddDays(i));
        }
    } else if (mode == Month) {
        const DateTime first = DateTimeExtensions::StartOfMonth(day);
        for (int i = 0; i < DateTime::DaysInMonth(first.Year(), first.Month()); ++i) {
            days.append(first.AddDays(i));
        }
    } else {
        days.append(day);
    }
    return days;
}

float ZoomIn(float zoom)
{
    return std::min(zoom + 0.1f, MaxZoom);
}

float ZoomOut(float zoom)
{
    return std::max(zoom - 0.1f, MinZoom);
}

} // namespace vellora::SchedulePaging
