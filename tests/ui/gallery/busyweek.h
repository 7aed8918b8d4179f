#pragma once

#include <QVariantMap>

namespace vellora::gallery {

// The demo week of the calendar page (Monday 4 March 2024): lessons, overlapping meetings, all-day
// items, a Saturday event and a selected lesson.
QVariantMap BusyWeekProperties();

} // namespace vellora::gallery
