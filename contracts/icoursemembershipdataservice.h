#pragma once

#include "models/courseaggregate.h"
#include "models/student.h"

#include <QList>

#include <memory>

namespace vellora {

// Each student with the tree of his courses.
class ICourseMembershipDataService
{
public:
    virtual ~ICourseMembershipDataService() = default;

    virtual std::shared_ptr<const StudentCourseAggregate> GetStudentCourse(const Student& student) = 0;
    // Every student, in the order of the student list.
    virtual QList<std::shared_ptr<const StudentCourseAggregate>> GetAllStudents() = 0;
    virtual void ClearStudentCourses() = 0;
};

} // namespace vellora
