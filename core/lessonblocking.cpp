/*
 * Decides whether a lesson disappears behind a blocker by comparing time spans, using only its
 * arguments and no stored state.
 */
#include "lessonblocking.h"

namespace vellora::LessonBlocking {

std::optional<BlockerEvents> FindBlocker(const QList<BlockerEvents>& blockers, const DateTime& start,
                                         const DateTime& end, std::optional<std::int32_t> except)
{
    for (const BlockerEvents& b : blockers) {
        if (b.appointmentId == except) {
            continue;
        }
        // Equal bounds count as covered: a blocker from 8:00 to 12:00 covers a lesson from 8:00 to
        // 9:00, but not one from 11:30 to 12:30.
        if (b.FirstDayWithTime() <= start && b.LastDayWithTime() >= end) {
            return b;
        }
    }
    return std::nullopt;
}

bool IsCancelledLesson(const Appointment& appointment)
{
    return appointment.IsLesson() && appointment.isCancelled;
}

bool IsHidden(const Appointment& appointment, const AppointmentRule& rule,
              const QList<BlockerEvents>& blockers)
{
    if (!rule.IsLessonRule() || rule.cancelsLessons || IsCancelledLesson(appointment)) {
        return false;
    }
    return FindBlocker(blockers, appointment.FirstDayWithTime(), appointment.LastDayWithTime(),
                       appointment.id)
        .has_value();
}

} // namespace vellora::LessonBlocking
