#pragma once

#include "model.h"

#include <optional>

namespace vellora {

// One seat of a course's seating plan; stored as the JSON text of a checklist entry, never in a
// table of its own.
class Seat : public Model
{
    VELLORA_RECORD(Seat)
public:
    std::int32_t courseMembershipFK = 0;
    std::optional<std::int32_t> column;
    std::optional<std::int32_t> row;
};

} // namespace vellora

#include "checklist.h"

#include <vector>

namespace vellora::SeatingPlan {

// The seats of a seating plan from the entries of its list, in entry order. A seat without
// column or row is skipped (it has no place on the grid, and one such seat must not make the
// whole plan unloadable); of two seats in the same cell the first is kept. An entry whose remark
// is no seat is skipped as well.
std::vector<Seat> ReadSeats(const std::vector<ChecklistEntry>& entries);
// The seat of one entry; none when its remark is empty or no seat.
std::optional<Seat> ReadSeat(const ChecklistEntry& entry);

} // namespace vellora::SeatingPlan
