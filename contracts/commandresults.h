#pragma once

#include "models/appointment.h"
#include "models/attendance.h"
#include "models/course.h"
#include "models/grading.h"
#include "models/student.h"

#include <optional>

namespace vellora {

// What adding a graded item at a lesson gives back: the new item and whether at least one grade
// record was made with it.
struct AddNewGradeResult
{
    vellora::GradingCriteria GradingCriteria;
    bool RecordsCreated = false;
};

// One student's row of a batch grading: the records it touches, each absent when there is none yet.
struct PrepareBatchGradeStudent
{
    std::optional<vellora::Student> Student;
    std::optional<vellora::Attendance> Attendance;
    std::optional<vellora::Appointment> Appointment;
    std::optional<vellora::GradingCriteria> GradingCriteria;
    std::optional<vellora::GradingRecord> GradingRecord;
    std::optional<vellora::CourseMembership> CourseMembership;
};

} // namespace vellora
