#pragma once

#include "models/course.h"
#include "models/grading.h"
#include "models/seat.h"

namespace vellora {

// Makes new records in memory; nothing is read from or written to the store.
class IModelFactory
{
public:
    virtual ~IModelFactory() = default;

    // The root of a course's grading tree (a category); the caller sets the title.
    virtual GradingCriteria CreateRootGradingCriteria(std::int32_t courseId, const QString& gradingSystem,
                                                      std::int32_t weight) const = 0;
    virtual GradingCriteria CreateChildGradingCriteria(const QString& gradingSystem, std::int32_t parentId,
                                                       bool isCategory, std::int32_t weight) const = 0;
    virtual GradingRecord CreateGradingRecord(std::int32_t criteriaId, std::int32_t courseMembershipId,
                                              std::int32_t studentId) const = 0;
    // A seat of the membership's student in the given grid cell.
    virtual Seat CreateSeatingPlan(const CourseMembership& courseMembership,
                                   std::optional<std::int32_t> column,
                                   std::optional<std::int32_t> row) const = 0;
};

} // namespace vellora
