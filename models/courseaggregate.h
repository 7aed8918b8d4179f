#pragma once

#include "course.h"
#include "student.h"

#include <memory>
#include <optional>
#include <vector>

namespace vellora {

// One chain of terms of a class (or one term of it).
class CourseAggregate
{
public:
    vellora::Course Course;
    QString TermTitle;
    // The terms of the chain; empty for an aggregate that stands for one term.
    std::vector<std::shared_ptr<CourseAggregate>> Terms;
    // In a student's tree: the student belongs to the chain's own course.
    bool IsMember = false;

    // This aggregate or the first term with that course id.
    const CourseAggregate* GetCourse(std::int32_t courseId) const;
    QString ToString() const { return Course.ToString(); }
};

// All chains of courses.
class CourseTreeAggregate
{
public:
    std::vector<std::shared_ptr<CourseAggregate>> Courses;

    const CourseAggregate* GetCourse(std::int32_t courseId) const;
    // The chains that contain any of the ids, each once, in the order of the first id that hit it.
    std::vector<std::shared_ptr<CourseAggregate>>
    GetRunningMemberCourses(const std::vector<std::int32_t>& courseIds) const;
    // The terms of the chain headed by headCourseId whose courses are in the list, in list order.
    // Throws InvalidOperationError when no chain or more than one is headed by that id.
    std::vector<std::shared_ptr<CourseAggregate>> GetTerms(std::int32_t headCourseId,
                                                           const std::vector<std::int32_t>& courseIds) const;
    // The chains' titles joined by ";"; the empty text for no chain.
    QString ToString() const;
};

// One student with the chains he belongs to.
class StudentCourseAggregate
{
public:
    std::optional<vellora::Student> Student;
    CourseTreeAggregate CourseTree;

    const CourseAggregate* GetCourse(std::int32_t courseId) const { return CourseTree.GetCourse(courseId); }
    // A member chain whose course is not hidden.
    bool IsActive() const;
    QString ToString() const;
};

} // namespace vellora
