#pragma once

#include "common/snapshotlist.h"

#include "contracts/scheduleaggregates.h"

#include "models/appointment.h"
#include "models/appointmentrule.h"
#include "models/attendance.h"
#include "models/course.h"
#include "models/grading.h"

#include "common/datetime.h"

#include <QList>

#include <cstdint>
#include <memory>
#include <optional>

namespace vellora {

// What the store answers about appointments, lessons and the rules of their series, from memory.
class IAppointmentStore
{
public:
    virtual ~IAppointmentStore() = default;

    virtual std::optional<Appointment> GetAppointment(int id) const = 0;
    virtual std::optional<Appointment> GetAppointment(const Attendance& attendance) const = 0;
    // The lesson in which the member was graded for the item, or none.
    virtual std::optional<Appointment> GetAppointment(const CourseMembership& membership,
                                                      const GradingCriteria& criteria) const = 0;
    virtual std::optional<AppointmentRule> GetAppointmentRule(const Appointment& appointment) const = 0;
    virtual QList<AppointmentRule> GetAppointmentRules(const Course& course) const = 0;
    virtual QList<Appointment> GetAppointments(const AppointmentRule& rule) const = 0;
    virtual QList<Appointment> GetAppointments(const Course& course, bool removeBlocked = false) const = 0;
    virtual QList<Appointment> GetAppointments(const DateTime& date, bool removeBlocked) const = 0;
    virtual std::optional<BlockerEvents>
    GetBlockerEvent(const DateTime& start, const DateTime& end,
                    std::optional<std::int32_t> except = std::nullopt) const = 0;
    virtual bool IsDoubleLesson(const Appointment& appointment) const = 0;
    virtual bool IsBlockingLessons(const Appointment& appointment) const = 0;
    virtual bool HasLessonPlan(const Appointment& appointment) const = 0;
    // The schedule entries of the days: the unblocked appointments of each day and the birthdays
    // of the students of the shown current courses; all-day entries first, then by day.
    virtual QList<CourseAppointmentAppointmentRuleAggregate>
    GetCourseAppointmentAppointmentRules(const std::optional<QList<DateTime>>& days) const = 0;

    // The lists as memory holds them now; each stays as it is while memory moves on, so a worker
    // thread may read it.
    virtual SnapshotList<QList<Appointment>> AppointmentList() const = 0;
    virtual SnapshotList<QList<AppointmentRule>> AppointmentRuleList() const = 0;
    virtual SnapshotList<QList<BlockerEvents>> BlockerEventList() const = 0;
};

} // namespace vellora
