#pragma once

#include "models/appointmentaggregate.h"

#include <QList>

#include <memory>

namespace vellora {

// The appointments of the lesson list.
class IScheduleDataService
{
public:
    virtual ~IScheduleDataService() = default;

    // Every appointment no lesson-cancelling appointment hides, by start; lessons as
    // CourseLessonAggregate. Plain appointments that lie in the past before the first lesson are left out.
    virtual QList<std::shared_ptr<const AppointmentAggregate>> GetAllNotBlockedAppointments() = 0;
};

} // namespace vellora
