#pragma once

#include "common/snapshotlist.h"

#include "models/appointment.h"
#include "models/attendance.h"
#include "models/attendanceaggregates.h"
#include "models/course.h"
#include "models/remarkstatus.h"
#include "models/student.h"

#include "common/chunkedlist.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <memory>
#include <optional>
#include <utility>

namespace vellora {

// What the store answers about attendances, their remarks and the remark statuses, from memory.
class IAttendanceStore
{
public:
    virtual ~IAttendanceStore() = default;

    virtual std::optional<Attendance> GetAttendance(int attendanceId) const = 0;
    // The stored row, or with create a new unsaved one (IsNew, status "present"), else none.
    virtual std::optional<Attendance> GetAttendance(const CourseMembership& membership,
                                                    const Appointment& appointment, bool create) const = 0;
    virtual std::optional<Attendance> GetAttendanceOfIds(int courseMembershipId, int appointmentId,
                                                         bool create) = 0;
    virtual QList<Attendance> GetAttendances(const Appointment& appointment) const = 0;
    virtual QList<Attendance> GetAttendances(const std::optional<CourseMembership>& membership,
                                             bool onlyNoteworthy) const = 0;
    // Every student of the course in the settings' student order, with the attendance in the lesson.
    virtual QList<std::pair<Student, Attendance>> GetAttendances(const Course& course,
                                                                 const Appointment& appointment) = 0;
    virtual QList<Attendance> GetAttendancesWithRelevantInfo(const Course& course,
                                                             const Student& student) const = 0;
    // Those of every student of the course at once, by the student's id, read in one pass: a
    // student without any is not listed.
    virtual QHash<int, QList<Attendance>> GetAttendancesWithRelevantInfo(const Course& course) const = 0;
    virtual int GetLateCount(const QList<Attendance>& attendances) const = 0;
    virtual int GetLateExcusedCount(const QList<Attendance>& attendances) const = 0;
    virtual int GetMissingNoExcuseCount(const QList<Attendance>& attendances) const = 0;
    virtual int GetMissingWithExcuseCount(const QList<Attendance>& attendances) const = 0;
    virtual int GetNoHomeworkCount(const QList<Attendance>& attendances) const = 0;
    virtual int GetNoMaterialCount(const QList<Attendance>& attendances) const = 0;
    virtual QList<AttendanceStateStatistic>
    GenerateAttendanceStateStatistics(const CourseMembership& membership) const = 0;
    // The same for several memberships in one pass over the attendances, by membership id; a
    // membership without attendances has no entry.
    virtual QHash<int, QList<AttendanceStateStatistic>>
    GenerateAttendanceStateStatistics(const QSet<int>& membershipIds) const = 0;
    virtual QList<NotableStateAttendances> GetNotableStateAttendances() const = 0;
    virtual QList<StudentAttendanceAggregate>
    GetStudentsAndAttendances(const Course& course, const QList<NotableStateAttendances>& rows) const = 0;
    virtual QList<AttendanceRemark> GetAttendanceRemarks(const Attendance& attendance) const = 0;
    virtual QList<RemarkStatus> GetRemarkStatuses(const Attendance& attendance) const = 0;
    virtual int GetAttendanceRemarksSum(const Student& student, const CourseMembership& membership,
                                        const RemarkStatus& status) const = 0;

    // The lists as memory holds them now; each stays as it is while memory moves on, so a worker
    // thread may read it.
    virtual SnapshotList<ChunkedList<Attendance>> AttendanceList() const = 0;
    virtual SnapshotList<QList<AttendanceRemark>> AttendanceRemarkList() const = 0;
    virtual SnapshotList<QList<RemarkStatus>> RemarkStatusList() const = 0;
};

} // namespace vellora
