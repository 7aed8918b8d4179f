#pragma once

#include "memorytables.h"

#include <QList>

#include <cstdint>
#include <optional>

namespace vellora {

// Small reads over the in-memory lists that attendance, checklists and lesson plans share.
namespace StoreLookups {

template <class T>
std::optional<T> FindById(const QList<T>& rows, std::int32_t id)
{
    for (const T& row : rows) {
        if (row.id == id) {
            return row;
        }
    }
    return std::nullopt;
}

// The appointment's own isDouble when set, else its rule's; false without a rule.
bool IsDoubleLesson(const MemoryTables& tables, const Appointment& appointment);
std::optional<CourseMembership> GetCourseMembership(const MemoryTables& tables, std::int32_t studentId,
                                                    std::int32_t courseId);
// The ids of the terms of the course's chain, oldest first: its predecessors, itself, its successors.
QList<std::int32_t> GetTermIds(const MemoryTables& tables, std::int32_t courseId);
// False when a lesson-cancelling appointment covers the whole span [start, end].
bool IsCoveredByBlocker(const MemoryTables& tables, const DateTime& start, const DateTime& end);
// The lessons of the course's rules, rule by rule in rule order, without those a blocker hides.
QList<Appointment> GetUnblockedLessons(const MemoryTables& tables, std::int32_t courseId);
// For each day from the first to the last date, the appointments that touch it, in list order;
// an appointment touching several days comes once per day.
QList<Appointment> GetAppointmentsBetween(const MemoryTables& tables, const DateTime& from,
                                          const DateTime& to);

} // namespace StoreLookups

} // namespace vellora
