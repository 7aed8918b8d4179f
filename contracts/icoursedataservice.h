#pragma once

#include "models/course.h"
#include "models/courseaggregate.h"
#include "models/student.h"

#include <QString>

#include <memory>

namespace vellora {

// Course trees (each current course with the chain of its terms) and term titles.
class ICourseDataService
{
public:
    virtual ~ICourseDataService() = default;

    // Every current course, hidden ones too, each with its terms, oldest first.
    virtual std::shared_ptr<const CourseTreeAggregate> GetCourseTree() = 0;
    // The chains the student belongs to, each with the terms he belongs to.
    virtual std::shared_ptr<const CourseTreeAggregate> GetCourseTree(const Student& student) = 0;
    // "Running course" for the newest term, else the span of its lessons.
    virtual QString GetTermTitle(const Course& course) const = 0;
    // What the course list drops when it loads.
    virtual void ClearCourseTree() = 0;
    virtual void ClearStudentCourseTrees() = 0;
};

} // namespace vellora
