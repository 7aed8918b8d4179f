/*
 * Fills new grading and seating records from the caller's ids and values. Each method starts from
 * a default record, sets its few fields and returns it by value; nothing is stored, checked or
 * kept between calls.
 */
#include "modelfactory.h"

namespace vellora {

GradingCriteria ModelFactory::CreateRootGradingCriteria(std::int32_t courseId, const QString& gradingSystem,
                                                        std::int32_t weight) const
{
    GradingCriteria criteria;
    criteria.courseFK = courseId;
    criteria.gradingsystemFK = gradingSystem;
    // A root is always a category, while a child takes this from its caller.
    criteria.isCategory = true;
    criteria.weight = weight;
    return criteria;
}

// Links the child to its parent only: courseFK keeps its default here.
GradingCriteria ModelFactory::CreateChildGradingCriteria(const QString& gradingSystem, std::int32_t parentId,
                                                         bool isCategory, std::int32_t weight) const
{
    GradingCriteria criteria;
    criteria.gradingsystemFK = gradingSystem;
    criteria.gradingcriteriaFK = parentId;
    criteria.isCategory = isCategory;
    criteria.weight = weight;
    return criteria;
}

GradingRecord ModelFactory::CreateGradingRecord(std::int32_t criteriaId, std::int32_t courseMembershipId,
                                                std::int32_t studentId) const
{
    GradingRecord record;
    record.gradingcriteriaFK = criteriaId;
    record.coursemembershipFK = courseMembershipId;
    record.studentFk = studentId;
    return record;
}

Seat ModelFactory::CreateSeatingPlan(const CourseMembership& courseMembership,
                                     std::optional<std::int32_t> column,
                                     std::optional<std::int32_t> row) const
{
    // Column comes before row and both have the same type, so swapped arguments compile unnoticed.
    // An empty value stays empty instead of becoming 0.
    Seat seat;
    seat.courseMembershipFK = courseMembership.id;
    seat.column = column;
    seat.row = row;
    return seat;
}

} // namespace vellora
