#pragma once

#include "contracts/icalendarservice.h"

namespace vellora {

// The desktop has no system calendar that can be opened at a time: raises NotImplementedError.
class CalendarService : public ICalendarService
{
public:
    QCoro::Task<void> ShowAppointment(DateTime start) override;
};

} // namespace vellora
