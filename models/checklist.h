#pragma once

#include "model.h"

namespace vellora {

// A student checklist, a to-do list or the storage of a seating plan.
class Checklist : public Model
{
    VELLORA_RECORD(Checklist)
public:
    std::optional<std::int32_t> courseFK;
    // The lesson a to-do list belongs to.
    std::optional<std::int32_t> appointmentFK;
    std::optional<QString> title;
    std::optional<DateTime> dueDate;
    // "checklist" or "todo".
    std::optional<QString> checklisttypeFK;

    // The fixed marks of a course's seating-plan list.
    static QString SeatingPlanTitle() { return QStringLiteral("SeatingPlan"); }
    static QString ChecklistType() { return QStringLiteral("checklist"); }
    static QString TodoType() { return QStringLiteral("todo"); }
    static DateTime SeatingPlanDueDate() { return DateTime(2000, 1, 1); }
    // True when this is the seating plan of the course: all four marks match, the due date by its
    // clock value whatever its kind.
    bool IsSeatingPlanOf(std::int32_t courseId) const;
};

// One line of a checklist.
class ChecklistEntry : public Model
{
    VELLORA_RECORD(ChecklistEntry)
public:
    std::int32_t checklistFK = 0;
    std::optional<std::int32_t> studentFK;
    // A student's remark, a to-do's text, or a seat as JSON text.
    std::optional<QString> remark;
    bool completed = false;
};

} // namespace vellora
