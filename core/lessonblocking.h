#pragma once

#include "models/appointment.h"
#include "models/appointmentrule.h"

#include <QList>

#include <cstdint>
#include <optional>

namespace vellora {

// Which lessons a blocking appointment (a holiday, a school trip) hides. Plain functions over the
// lists, so that a reader on a worker thread applies the same rule to a snapshot as the store does.
namespace LessonBlocking {

// The first blocker whose span covers the whole span from start to end; the blocker of the
// appointment except, if given, is not counted.
std::optional<BlockerEvents> FindBlocker(const QList<BlockerEvents>& blockers, const DateTime& start,
                                         const DateTime& end,
                                         std::optional<std::int32_t> except = std::nullopt);

// A lesson the teacher cancelled: a blocker laid over its day later (a holiday) leaves it in view, so
// the cancellation and its reason are not lost from sight.
bool IsCancelledLesson(const Appointment& appointment);

// A lesson of a series that does not block lessons itself, lying inside a blocker, unless it was
// cancelled. A blocker covers its own span: it hides the others there, never itself.
bool IsHidden(const Appointment& appointment, const AppointmentRule& rule,
              const QList<BlockerEvents>& blockers);

} // namespace LessonBlocking

} // namespace vellora
