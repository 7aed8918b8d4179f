/*
 * Declares the stateless factory that prepares grading and seating records for its callers, who
 * get each one by value.
 */
#pragma once

#include "contracts/imodelfactory.h"

namespace vellora {

// Sets only the fields named by each operation; all others keep their defaults.
class ModelFactory final : public IModelFactory
{
public:
    GradingCriteria CreateRootGradingCriteria(std::int32_t courseId, const QString& gradingSystem,
                                              std::int32_t weight) const override;
    GradingCriteria CreateChildGradingCriteria(const QString& gradingSystem, std::int32_t parentId,
                                               bool isCategory, std::int32_t weight) const override;
    // The three ids share one type, so only their order tells criteria, membership and student
    // apart.
    GradingRecord CreateGradingRecord(std::int32_t criteriaId, std::int32_t courseMembershipId,
                                      std::int32_t studentId) const override;
    // Reads nothing but the id of the membership, which must therefore be final before the call.
    Seat CreateSeatingPlan(const CourseMembership& courseMembership, std::optional<std::int32_t> column,
                           std::optional<std::int32_t> row) const override;
};

} // namespace vellora
