#include "storelookups.h"

#include <algorithm>

namespace vellora::StoreLookups {

bool IsDoubleLesson(const MemoryTables& tables, const Appointment& appointment)
{
    if (appointment.isDouble) {
        return *appointment.isDouble;
    }
    const auto rule = FindById(*tables.appointmentRules.Get(), appointment.appointmentruleFK);
    return rule && rule->isDouble;
}

std::optional<CourseMembership> GetCourseMembership(const MemoryTables& tables, std::int32_t studentId,
                                                    std::int32_t courseId)
{
    for (const CourseMembership& membership : *tables.courseMemberships.Get()) {
        if (membership.studentFK == studentId && membership.courseFK == courseId) {
            return membership;
        }
    }
    return std::nullopt;
}

QList<std::int32_t> GetTermIds(const MemoryTables& tables, std::int32_t courseId)
{
    const auto links = tables.courseAncestries.Get();
    QList<std::int32_t> chain{courseId};
    // A cycle in damaged data must not loop forever, hence the contains checks.
    for (std::int32_t c = courseId;;) {
        const auto link = std::find_if(links->begin(), links->end(),
                                       [c](const CourseAncestry& row) { return row.courseId == c; });
        if (link == links->end() || chain.contains(link->parentId)) {
            break;
        }
        c = link->parentId;
        chain.prepend(c);
    }
    for (std::int32_t c = courseId;;) {
        const auto link = std::find_if(links->begin(), links->end(),
                                       [c](const CourseAncestry& row) { return row.parentId == c; });
        if (link == links->end() || chain.contains(link->courseId)) {
            break;
        }
        c = link->courseId;
        chain.append(c);
    }
    return chain;
}

bool IsCoveredByBlocker(const MemoryTables& tables, const DateTime& start, const DateTime& end)
{
    for (const BlockerEvents& blocker : *tables.blockerEvents.Get()) {
        if (blocker.FirstDayWithTime() <= start && blocker.LastDayWithTime() >= end) {
            return true;
        }
    }
    return false;
}

QList<Appointment> GetUnblockedLessons(const MemoryTables& tables, std::int32_t courseId)
{
    const auto appointments = tables.appointments.Get();
    QList<Appointment> lessons;
    for (const AppointmentRule& rule : *tables.appointmentRules.Get()) {
        if (rule.courseFK != courseId) {
            continue;
        }
        for (const Appointment& appointment : *appointments) {
            if (appointment.appointmentruleFK == rule.id &&
                !IsCoveredByBlocker(tables, appointment.FirstDayWithTime(), appointment.LastDayWithTime())) {
                lessons.append(appointment);
            }
        }
    }
    return lessons;
}

QList<Appointment> GetAppointmentsBetween(const MemoryTables& tables, const DateTime& from,
                                          const DateTime& to)
{
    const auto appointments = tables.appointments.Get();
    QList<Appointment> result;
    for (DateTime day = from; day.Date() <= to.Date(); day = day.AddDays(1)) {
        for (const Appointment& appointment : *appointments) {
            if (appointment.HitsDate(day)) {
                result.append(appointment);
            }
        }
    }
    return result;
}

} // namespace vellora::StoreLookups
