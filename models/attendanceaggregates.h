#pragma once

#include "attendance.h"
#include "course.h"
#include "remarkstatus.h"
#include "student.h"

#include "common/datetime.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vellora {

// One attendance status of one membership, summed; a double lesson counts two absences.
class AttendanceStateStatistic
{
public:
    QString attendancestatusFK;
    std::int32_t coursemembershipFK = 0;
    std::int32_t amount = 0;
    std::int32_t minutesLateSum = 0;
    std::int32_t homeworkMissingSum = 0;
    std::int32_t materialsMissingSum = 0;
};

// A late or unexcused-absent attendance of any course. The store fills only the three ids.
class NotableStateAttendances
{
public:
    std::int32_t courseId = 0;
    std::int32_t appointmentId = 0;
    std::int32_t attendanceId = 0;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<DateTime> appointmentStartsAt;
    std::optional<QString> state;
    std::optional<std::int32_t> minutesLate;
};

// A student with one of his attendances.
class StudentAttendanceAggregate
{
public:
    vellora::Student Student;
    vellora::Attendance Attendance;
};

// How often one remark status was given to a student in a course.
class StudentRemarkStatusAggregate
{
public:
    vellora::RemarkStatus RemarkStatus;
    // The glyph of the status's icon, or none.
    std::optional<QString> Icon;
    std::int32_t Count = 0;
    bool HasIcon = false;
};

// A student's attendance sums in one course.
class StudentAttendanceSumAggregate
{
public:
    vellora::Course Course;
    vellora::Student Student;
    std::vector<StudentRemarkStatusAggregate> RemarkStatuses;
    std::int32_t MissingCount = 0;
    std::int32_t MissingWithExcuseCount = 0;
    std::int32_t MissingNoExcuseCount = 0;
    std::int32_t LateCount = 0;
    std::int32_t LateExcusedCount = 0;
    std::int32_t NoHomeworkCount = 0;
    std::int32_t NoMaterialCount = 0;
};

// One icon a remark status can show: its stored key and its glyph in the icon font.
class RemarkStatusIcon
{
public:
    QString Name;
    QString Icon;
};

} // namespace vellora
