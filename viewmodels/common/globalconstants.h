#pragma once

namespace vellora {

// The size of every seating plan: columns counted from the left, rows from the top, both from 0.
// Stored seats, the attendance and grades tabs and the editor all rely on the same grid.
struct GlobalConstants
{
    static constexpr int SeatingPlanColumns = 10;
    static constexpr int SeatingPlanRows = 10;
};

} // namespace vellora
