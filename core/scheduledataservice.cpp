/*
 * Builds the list of appointments to show from the in-memory tables of the DataService. Blocked
 * appointments are removed first, the rest is sorted by start, and old plain appointments are
 * dropped. Each one left is wrapped in an aggregate with its rule, and for lessons with the
 * course.
 */
#include "scheduledataservice.h"

#include "storelookups.h"

#include <algorithm>

namespace vellora {

ScheduleDataService::ScheduleDataService(DataService& data)
    : m_data(data)
{}

QList<std::shared_ptr<const AppointmentAggregate>> ScheduleDataService::GetAllNotBlockedAppointments()
{
    const MemoryTables& tables = m_data.Tables();
    const auto rules = tables.appointmentRules.Get();
    const auto courses = tables.courses.Get();
    QList<Appointment> shown = m_data.RemoveBlockedAppointments(*tables.appointments.Get(), true);
    // The search for the first lesson below relies on this order to find the earliest one;
    // appointments with equal starts keep their table order.
    std::stable_sort(shown.begin(), shown.end(), [](const Appointment& a, const Appointment& b) {
        return a.FirstDayWithTime() < b.FirstDayWithTime();
    });
    const auto firstLesson = std::find_if(shown.cbegin(), shown.cend(),
                                          [](const Appointment& a) { return a.courseFK.has_value(); });
    const DateTime today = DateTime::Today();

    QList<std::shared_ptr<const AppointmentAggregate>> result;
    for (const Appointment& appointment : shown) {
        // Without any lesson every appointment is listed.
        if (!appointment.courseFK && firstLesson != shown.cend() &&
            appointment.firstDay < firstLesson->firstDay && appointment.firstDay < today) {
            // Dropped only when before both the first lesson and today: with a first lesson on 1
            // September and today the 10th, 20 August goes and 5 September stays.
            continue;
        }
        const auto rule = StoreLookups::FindById(*rules, appointment.appointmentruleFK);
        // A negative course key counts as a lesson for the cut-off above but gets a plain
        // aggregate here.
        if (appointment.courseFK && *appointment.courseFK >= 0) {
            auto lesson = std::make_shared<CourseLessonAggregate>();
            lesson->Appointment = appointment;
            lesson->AppointmentRule = rule;
            // The course is looked up through the rule, not the appointment's own key, and stays
            // empty when the rule is missing or names none.
            lesson->Course = rule && rule->courseFK ? StoreLookups::FindById(*courses, *rule->courseFK)
                                                    : std::optional<Course>();
            result.append(std::move(lesson));
        } else {
            auto plain = std::make_shared<AppointmentAggregate>();
            plain->Appointment = appointment;
            plain->AppointmentRule = rule;
            result.append(std::move(plain));
        }
    }
    return result;
}

} // namespace vellora
