#pragma once

#include "appointment.h"
#include "attendance.h"
#include "course.h"
#include "remarkstatus.h"
#include "student.h"

#include <vector>

namespace vellora {

// One lesson of one student as the student pages list it.
class StudentLessonAggregate
{
public:
    vellora::Student Student;
    vellora::Appointment Appointment;
    vellora::Attendance Attendance;
    // The remark, then the titles of the remark statuses without icon, joined by " | ".
    QString RemarkText;
    std::vector<RemarkStatus> RemarkStatuses;

    bool IsMissingWithoutExcuse() const { return Status() == AttendanceStatusEnum::Missing; }
    bool IsExcused() const { return Status() == AttendanceStatusEnum::Excused; }
    bool IsLate() const { return Status() == AttendanceStatusEnum::Late; }
    bool IsLateExcused() const { return Status() == AttendanceStatusEnum::ExcusedLate; }

    // Builds RemarkText from the attendance's remark and the given remark statuses.
    static QString MakeRemarkText(const std::optional<QString>& remark,
                                  const std::vector<RemarkStatus>& statuses);

private:
    AttendanceStatusEnum Status() const
    {
        return AttendanceStatusExtensions::GetAttendanceStatus(Attendance.attendancestatusFK);
    }
};

// One student's noteworthy lessons of one course, earliest first.
class StudentLessonsAggregate
{
public:
    vellora::Student Student;
    vellora::Course Course;
    std::vector<StudentLessonAggregate> Lessons;
};

} // namespace vellora
