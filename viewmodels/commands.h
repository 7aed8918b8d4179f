#pragma once

#include "common/datetime.h"

namespace vellora {

class INavigationService;

// Operations that several pages share for their add dialogs.
namespace Commands {

// The date an add dialog starts with. Off the schedule page: today. On it, by the schedule's
// calendar mode (the setting CalendarMode): the day shown in day mode; in the week modes (1 five
// days, 2 seven, 5 six) today when today lies in the shown week, else the Monday of the shown week;
// in month mode (3) today in the current month, else the first of the shown month; otherwise today.
DateTime GetInitialDateForDialog(const INavigationService& navigation, int calendarMode,
                                 const DateTime& dateShown);

} // namespace Commands

} // namespace vellora
