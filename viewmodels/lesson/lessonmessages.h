#pragma once

#include "models/attendance.h"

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

} // namespace vellora
