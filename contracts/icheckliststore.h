#pragma once

#include "models/appointment.h"
#include "models/checklist.h"
#include "models/checklistentrystudentaggregate.h"
#include "models/course.h"
#include "models/seat.h"

#include <QList>
#include <QString>

#include <optional>

namespace vellora {

// What the store answers about checklists, to-do lists and seating plans, from memory.
class IChecklistStore
{
public:
    virtual ~IChecklistStore() = default;

    virtual QList<Checklist> GetChecklists(const QString& type) const = 0;
    // The lists of that type of every term of the course's chain.
    virtual QList<Checklist> GetChecklists(const Course& course, const QString& type) const = 0;
    virtual QList<ChecklistEntry> GetChecklistEntries(const Checklist& checklist) const = 0;
    // Entries without a student (to-do items) are paired with none.
    virtual QList<ChecklistEntryStudentAggregate>
    GetChecklistEntriesAndStudents(const Checklist& checklist) const = 0;
    virtual std::optional<Checklist> GetTodoList(const Appointment& appointment) const = 0;
    // The entries' texts joined by "\r\n".
    virtual QString GetTodos(const Checklist& checklist) const = 0;
    // Seats without a place are skipped (and logged); of two seats in one cell the first is kept.
    virtual QList<Seat> LoadSeatingPlan(const Course& course) const = 0;
};

} // namespace vellora
