#pragma once

#include "contracts/igradingdataservice.h"

#include <QHash>

#include <memory>
#include <optional>

namespace vellora {

class DataService;

class GradingDataService final : public IGradingDataService
{
public:
    explicit GradingDataService(const DataService& data);

    std::shared_ptr<CourseGradingTreeAggregate> GetCourseGradingTree(const Course& course) override;
    std::shared_ptr<StudentGradingTreeAggregate> GetStudentGradingTree(const Course& course,
                                                                       const Student& student) override;
    std::vector<std::shared_ptr<GradingCriteriaAggregate>>
    GetGradingCriteriaAggregates(const QList<GradingCriteria>& criterias,
                                 const GradingCriteria& parent) override;
    GradingCriteriaRecordAggregate&
    UdateGradingNodeGradingRecord(const Course& course, const Student& student,
                                  GradingCriteriaRecordAggregate& node) override;
    QString GetStudentGradingTreeCacheKey(const Course& course, const Student& student) const override;
    void Invalidate() override;

    // Builds the student node's children from the course node's children for the membership.
    template <class Node>
    void Copy(const GradingCriteriaAggregate& courseNode, Node& studentNode,
              const CourseMembership& membership);

    QHash<int, std::shared_ptr<CourseGradingTreeAggregate>> CourseGradingTrees;
    QHash<QString, std::shared_ptr<StudentGradingTreeAggregate>> StudentGradingTrees;

private:
    struct MembershipData;
    struct TreeState;
    // The first membership of the student in the course, as the trees take it.
    std::optional<CourseMembership> MembershipOf(const Course& course, const Student& student) const;
    // Drops the cached trees when a list they were built from was written since.
    void DropStaleTrees();
    template <class Node>
    void Copy(const GradingCriteriaAggregate& courseNode, Node& studentNode, const MembershipData& data);

    const DataService& m_data;
    std::shared_ptr<const TreeState> m_treeState;
};

} // namespace vellora
