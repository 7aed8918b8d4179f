/*
 * Answers a request to show an appointment with an error, whatever time is given.
 */
#include "calendarservice.h"

#include "contracts/platformerrors.h"

using namespace Qt::StringLiterals;

namespace vellora {

QCoro::Task<void> CalendarService::ShowAppointment(DateTime)
{
    throw NotImplementedError(u"There is no system calendar to open on this desktop."_s);
    // Makes the function a coroutine, so the error reaches the caller through the awaited task.
    co_return;
}

} // namespace vellora
