/*
 * Gathers the current lists in a fixed order and compares them by address, place by place, with
 * those kept from the last call that found a change.
 */
#include "tableswatch.h"

namespace vellora {

bool TablesWatch::Changed(const MemoryTables& t)
{
    std::vector<std::shared_ptr<const void>> now{
        t.appointments.Get(),      t.appointmentRules.Get(), t.attendances.Get(),
        t.checklists.Get(),        t.checklistEntries.Get(), t.contacts.Get(),
        t.courses.Get(),           t.courseAncestries.Get(), t.currentCourses.Get(),
        t.courseMemberships.Get(), t.gradingCriterias.Get(), t.gradingRecords.Get(),
        t.students.Get(),          t.blockerEvents.Get(),    t.remarkStatuses.Get(),
        t.attendanceRemarks.Get(), t.gradingKeys.Get(),
    };
    // At the first call m_seen is empty, so sizes 17 and 0 differ.
    if (now == m_seen) {
        return false;
    }
    m_seen = std::move(now);
    return true;
}

} // namespace vellora
