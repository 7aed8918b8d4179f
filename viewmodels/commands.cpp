#include "commands.h"

#include "common/datetimeextensions.h"
#include "contracts/inavigationservice.h"

namespace vellora::Commands {

namespace {

// Days of the shown week by calendar mode; 0 for the modes that show no week.
int WeekSpan(int calendarMode)
{
    switch (calendarMode) {
    case 1:
        return 5;
    case 2:
        return 7;
    case 5:
        return 6;
    default:
        return 0;
    }
}

} // namespace

DateTime GetInitialDateForDialog(const INavigationService& navigation, int calendarMode,
                                 const DateTime& dateShown)
{
    const DateTime today = DateTime::Today();
    if (!navigation.IsCurrentPage(QStringLiteral("Views.ScheduleView"))) {
        return today;
    }
    if (calendarMode == 0) {
        return dateShown;
    }
    if (const int span = WeekSpan(calendarMode); span > 0) {
        // Both ends of the shown week count as inside it.
        if (dateShown > today || dateShown.AddDays(span) < today) {
            return DateTimeExtensions::StartOfWeek(dateShown, DayOfWeek::Monday);
        }
        return today;
    }
    if (calendarMode == 3) {
        if (today.Year() == dateShown.Year() && today.Month() == dateShown.Month()) {
            return today;
        }
        return DateTimeExtensions::StartOfMonth(dateShown);
    }
    return today;
}

} // namespace vellora::Commands
