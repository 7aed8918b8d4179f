#pragma once

#include "models/appointment.h"
#include "models/attendance.h"
#include "models/course.h"
#include "models/grading.h"
#include "models/student.h"

#include <QString>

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

// One student of an import file, the values as read: the store parses the birthday and the gender
// letter.
struct ImportedStudent
{
    std::optional<QString> FirstName;
    std::optional<QString> LastName;
    std::optional<QString> StudentId;
    std::optional<QString> Birthday;
    std::optional<QString> Address;
    std::optional<QString> Phone;
    std::optional<QString> Email;
    std::optional<QString> Gender;
};

} // namespace vellora
