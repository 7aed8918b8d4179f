#pragma once

#include "timespan.h"

#include <QString>

namespace vellora::TimeSpanExtensions {

// "01h:05m:09s": hours within the day (whole days dropped), minutes and seconds.
QString ToShortTimeString(const TimeSpan& span);

} // namespace vellora::TimeSpanExtensions
