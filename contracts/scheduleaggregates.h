#pragma once

#include "models/appointment.h"
#include "models/appointmentrule.h"
#include "models/course.h"
#include "models/student.h"

#include "common/datetime.h"

#include <optional>

namespace vellora {

// One entry of the schedule: a lesson, another appointment or a student's birthday.
struct CourseAppointmentAppointmentRuleAggregate
{
    // None for an appointment that is no lesson and for a birthday.
    std::optional<vellora::Course> Course;
    vellora::Appointment Appointment;
    vellora::AppointmentRule AppointmentRule;
    bool IsBirthday = false;
    // An event of a cloud calendar; the schedule makes those itself.
    bool IsCloud = false;
    // The first of the requested days.
    DateTime Date;
};

// Where a birthday falls relative to the current week.
enum class BirthdayType
{
    None = 0,
    LastWeek = 1,
    ThisWeek = 2,
    NextWeek = 3,
    Today = 4
};

// A row of the birthday list.
struct StudentBirthdayAggregate
{
    vellora::Student Student;
    // The birthday in the current year, 00:00.
    DateTime Birthday;
    vellora::BirthdayType BirthdayType = vellora::BirthdayType::None;
};

} // namespace vellora
