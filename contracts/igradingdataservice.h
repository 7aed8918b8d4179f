#pragma once

#include "models/course.h"
#include "models/grading.h"
#include "models/gradingtreeaggregate.h"
#include "models/student.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace vellora {

// The grading trees of the grade pages: a course's tree of criteria and, from it, one student's tree
// with his records, the lessons he was graded in and the grading keys. Both are cached while the
// store's lists they were built from stay unchanged: after any write to them (a grade, a category,
// a weight, a key, through whichever page or a sync) the next request builds them anew, so no
// caller has to declare them stale.
class IGradingDataService
{
public:
    virtual ~IGradingDataService() = default;

    // The course's tree; its Root is null when the course has no final-score criterion.
    virtual std::shared_ptr<CourseGradingTreeAggregate> GetCourseGradingTree(const Course& course) = 0;
    // The student's tree in the course; graded items without a record of his are left out,
    // categories are kept. Its Root is null when the course has no final-score criterion.
    virtual std::shared_ptr<StudentGradingTreeAggregate> GetStudentGradingTree(const Course& course,
                                                                               const Student& student) = 0;
    // The nodes of the parent's children in list order, each with its subtree.
    virtual std::vector<std::shared_ptr<GradingCriteriaAggregate>>
    GetGradingCriteriaAggregates(const QList<GradingCriteria>& criterias, const GradingCriteria& parent) = 0;
    // Reads the node's record for the student's membership again, after a grade of it changed.
    virtual GradingCriteriaRecordAggregate&
    UdateGradingNodeGradingRecord(const Course& course, const Student& student,
                                  GradingCriteriaRecordAggregate& node) = 0;
    // "<course id>_<student id>".
    virtual QString GetStudentGradingTreeCacheKey(const Course& course, const Student& student) const = 0;
    // Drops the cached trees at once (a benchmark measuring the build).
    virtual void Invalidate() = 0;
};

} // namespace vellora
