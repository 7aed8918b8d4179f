#pragma once

#include <QObject>
#include <QVariantMap>

namespace vellora::gallery {

// The schedule page over the demo school in the calendar mode given (0 day, 1 Monday to Friday,
// 2 week, 3 month), on a fixed week with a cancelled lesson and an all-day appointment.
QVariantMap ScheduleProperties(QObject& owner, int calendarMode);

} // namespace vellora::gallery
