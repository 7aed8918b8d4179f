#pragma once

#include "common/datetime.h"

#include <optional>

namespace vellora {

// The n-th date of a series of that repetition (AppointmentRuleRepetitionEnum) after its first
// one, the one before being previous; none for a series of a single date. Weekly and daily steps
// are whole calendar days on the zone-less date, so a lesson never moves across a daylight-saving
// change. Monthly and yearly dates are counted from the first date, so a series on the 31st comes
// back to the 31st after a shorter month.
std::optional<DateTime> Occurrence(int frequency, const DateTime& first, const DateTime& previous, int n);

// The date after the given one in a series of that repetition; an InvalidOperationError for a
// repetition of a single date.
DateTime NextOccurrence(int frequency, const DateTime& date);

} // namespace vellora
