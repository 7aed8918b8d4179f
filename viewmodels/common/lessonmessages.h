#pragma once

#include "common/datetime.h"
#include "models/attendance.h"

#include <optional>

namespace vellora {

// The messages of the lesson page and its tabs; each is a plain value made by its sender.

// The shared list-or-plan setting was written by the attendance or the grades tab.
struct ToggleShowSeatingPlanMessage
{};

// An attendance was changed outside the attendance tab (the preparations, a grade dialog).
struct AttendanceChangedMessage
{
    vellora::Attendance Attendance;
};

// The lesson page is on top again after the page above it closed.
struct ReinitLessonViewMessage
{};

// A reusable remark was deleted; lists that show it drop its entry.
struct RemarkStatusDeletedMessage
{
    int Id = 0;
};

// The seating plan editor saved. Making a message records the time, which the attendance and
// grades views compare with the time they built their plan.
struct SeatingPlanUpdatedMessage
{
    SeatingPlanUpdatedMessage();
    // The local time of the last message made in this run; empty before the first.
    static std::optional<DateTime> SeatingPlanUpdate();
};

} // namespace vellora
