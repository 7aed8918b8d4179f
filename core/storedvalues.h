#pragma once

#include "common/datetime.h"
#include "common/timespan.h"

#include <QString>

#include <optional>

namespace vellora {

// The text forms of date-times and times of day in the database file, which other devices and older
// versions of the program read and write.
namespace StoredValues {

// "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff", culture-independent.
QString FormatDateTime(const DateTime& value);
// The stored form first; then the looser forms older rows and the demo scripts hold (a blank between
// date and time, no fraction, a date alone); a time of day alone means that time today.
std::optional<DateTime> ParseDateTime(const QString& text);

// The constant time-span form, 08:15:00.
QString FormatTime(const TimeSpan& value);
// The constant form first, then a loose "H:m[:s]".
std::optional<TimeSpan> ParseTime(const QString& text);

} // namespace StoredValues

} // namespace vellora
