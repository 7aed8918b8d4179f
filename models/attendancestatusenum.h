#pragma once

namespace vellora {

// Stored by its identifier text in attendances, by its number in change events.
enum class AttendanceStatusEnum
{
    Present = 0,
    Missing = 1,
    Excused = 2,
    Late = 3,
    ExcusedLate = 4
};

} // namespace vellora
