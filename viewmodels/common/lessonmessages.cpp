/*
 * Keeps one time for the whole process, overwritten by each default-constructed message and read
 * by the static getter. One mutex guards both, and the getter returns a copy, so callers compare
 * without holding the lock.
 */
#include "viewmodels/common/lessonmessages.h"

#include <mutex>

namespace vellora {

namespace {

std::mutex& SeatingPlanMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::optional<DateTime>& LastSeatingPlanUpdate()
{
    static std::optional<DateTime> value;
    return value;
}

} // namespace

SeatingPlanUpdatedMessage::SeatingPlanUpdatedMessage()
{
    const std::scoped_lock lock(SeatingPlanMutex());
    LastSeatingPlanUpdate() = DateTime::Now();
}

std::optional<DateTime> SeatingPlanUpdatedMessage::SeatingPlanUpdate()
{
    const std::scoped_lock lock(SeatingPlanMutex());
    return LastSeatingPlanUpdate();
}

} // namespace vellora
