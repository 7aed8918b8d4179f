#pragma once

#include "common/datetime.h"

#include <qcoro/qcorotask.h>

namespace vellora {

// Opens the system calendar at a time.
class ICalendarService
{
public:
    virtual ~ICalendarService() = default;

    virtual QCoro::Task<void> ShowAppointment(DateTime start) = 0;
};

} // namespace vellora
