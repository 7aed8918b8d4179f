/*
 * Switches on the mode's number, not its enumerators, so the stored values 3 and 4, which have
 * none, still get columns.
 */
#include "calendarmode.h"

namespace vellora::CalendarModeExtensions {

int GetDesktopWeekViewColumns(CalendarMode mode)
{
    switch (static_cast<int>(mode)) {
    case 0:
        return 1;
    case 1:
        return 5;
    case 2:
        return 7;
    case 3:
        return 5;
    case 4:
        return 1;
    case 5:
        return 6;
    default:
        return 0;
    }
}

} // namespace vellora::CalendarModeExtensions
