#pragma once

#include "attendancestatusenum.h"
#include "model.h"

namespace vellora {

// A student's attendance (through the course membership) in one lesson.
class Attendance : public Model
{
    VELLORA_RECORD(Attendance)
public:
    std::int32_t appointmentFK = 0;
    std::int32_t coursemembershipFK = 0;
    // An identifier text of AttendanceStatusEnum ("present", "late", ...).
    std::optional<QString> attendancestatusFK;
    std::optional<QString> remark;
    bool materialsMissing = false;
    bool homeworkMissing = false;
    std::int32_t minutesLate = 0;
    // Only on an attendance built in memory for a lesson that has no stored row yet; no column.
    bool IsNew = false;

    // A missing status or course membership is tolerated (the import skips the record).
    ModelValidity IsValid() const override;
};

namespace AttendanceExtensions {
// Copies every stored field but IsNew from source into target; returns target.
Attendance& Assign(Attendance& target, const Attendance& source);
// Combines two attendances of the same student and lesson; changed says whether they differed in
// a merged field.
Attendance Merge(const Attendance& first, const Attendance& second, bool& changed);
// Anything but a plain presence, without looking at the reusable remarks.
bool HasNoteOfItsOwn(const Attendance& attendance);
} // namespace AttendanceExtensions

// The lookup of the status identifier texts.
class AttendanceStatus
{
    VELLORA_PLAIN_RECORD(AttendanceStatus)
public:
    std::optional<QString> attendanceStatus;
};

namespace AttendanceStatusExtensions {
// "present", "unexcused_absent", ...; the empty text for an undefined value.
QString GetDBId(AttendanceStatusEnum status);
// The reverse of GetDBId, exact; Present for null and any other text.
AttendanceStatusEnum GetAttendanceStatus(const std::optional<QString>& identifier);
QString GetTitle(AttendanceStatusEnum status);
QString GetReportAcronym(AttendanceStatusEnum status);
// A one-character text of the icon font.
QString GetIcon(AttendanceStatusEnum status);
// "?" without excuse, "E" excused.
QString GetModifierIcon(AttendanceStatusEnum status);
} // namespace AttendanceStatusExtensions

// One reusable remark attached to one attendance.
class AttendanceRemark : public Model
{
    VELLORA_RECORD(AttendanceRemark)
public:
    std::int32_t attendanceFK = 0;
    std::int32_t remarkStatusFK = 0;
};

} // namespace vellora
