#pragma once

#include "contracts/commandevent.h"
#include "contracts/eventmodeltypes.h"

#include <QList>

#include <memory>
#include <optional>
#include <vector>

namespace vellora::testing {

// One event of each of the 115 types, in declaration order, with a value other than the default
// in every field: strings that need escaping, date-times of all three kinds with fractions, time
// spans with days and fractions, lists with repetitions and the 32-bit extremes.
std::vector<std::unique_ptr<CommandEvent>> MakeSampleEvents();

// A seat with column and row, a missing seat and an unplaced seat.
QList<std::optional<Seat>> SampleSeats();
// A remark status with every field set.
RemarkStatus SampleRemarkStatus();

} // namespace vellora::testing
