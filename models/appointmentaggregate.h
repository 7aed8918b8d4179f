#pragma once

#include "appointment.h"
#include "appointmentrule.h"
#include "course.h"

#include <optional>

namespace vellora {

// An appointment of the schedule with its rule.
class AppointmentAggregate
{
public:
    AppointmentAggregate() = default;
    AppointmentAggregate(const AppointmentAggregate&) = default;
    AppointmentAggregate& operator=(const AppointmentAggregate&) = default;
    virtual ~AppointmentAggregate() = default;

    vellora::Appointment Appointment;
    std::optional<vellora::AppointmentRule> AppointmentRule;
};

// A lesson: an appointment with its rule and its course.
class CourseLessonAggregate : public AppointmentAggregate
{
public:
    std::optional<vellora::Course> Course;
};

} // namespace vellora
