#pragma once

#include "appointment.h"
#include "course.h"
#include "grading.h"
#include "gradingsystemextensions.h"

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace vellora {

// A grading tree: its root node.
template <class Node>
class GradingTreeAggregate
{
public:
    std::shared_ptr<Node> Root;
};

// A node: its criterion and its children in the order of the store's criteria list.
template <class Node>
class GradingNodeAggregate
{
public:
    GradingCriteria Criteria;
    std::vector<std::shared_ptr<Node>> Children;
};

class GradingCriteriaAggregate : public GradingNodeAggregate<GradingCriteriaAggregate>
{
public:
    bool ParentIsCategory = false;

    QString ToString() const { return Criteria.ToString(); }
};

class CourseGradingTreeAggregate : public GradingTreeAggregate<GradingCriteriaAggregate>
{
public:
    vellora::Course Course;

    QString ToString() const { return Course.ToString(); }
};

// A node of one student's tree with the grade calculated for it.
class GradingCriteriaRecordAggregate : public GradingNodeAggregate<GradingCriteriaRecordAggregate>
{
public:
    // The lowest double, meaning no grade.
    static constexpr double NoGrade = GradingSystemExtensions::NoGrade;

    std::optional<GradingRecord> Record;
    std::optional<vellora::GradingKey> GradingKey;
    // For a graded item, the lesson of the record's attendance.
    std::optional<vellora::Appointment> Appointment;
    double RealGrade = 0;
    std::optional<QString> RealGradeText;
    std::optional<QString> DisplayGrade;
    bool ParentIsCategory = false;
    bool IsCalculated = false;

    // Runs calculate once for every node not yet calculated, children before their parent.
    bool Calculate(const std::function<void(GradingCriteriaRecordAggregate&)>& calculate);
    // Marks this node and all below it as not calculated: the next Calculate computes them again.
    void ForgetCalculation();
    // The title, a blank, and the record's grade where there is one.
    QString ToString() const;
};

class StudentGradingTreeAggregate : public GradingTreeAggregate<GradingCriteriaRecordAggregate>
{
public:
    vellora::CourseMembership CourseMembership;
    // The calculation settings and language the nodes' grades were calculated under; a tree served
    // again under others is calculated anew.
    QString CalculatedUnder;
};

} // namespace vellora
