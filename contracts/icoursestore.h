#pragma once

#include "common/snapshotlist.h"

#include "models/appointment.h"
#include "models/course.h"
#include "models/student.h"

#include "common/datetime.h"

#include <QList>

#include <memory>
#include <optional>

namespace vellora {

// What the store answers about courses, their terms and their members, from memory.
class ICourseStore
{
public:
    virtual ~ICourseStore() = default;

    virtual std::optional<Course> GetCourse(int id) const = 0;
    virtual std::optional<Course> GetCourse(const Appointment& appointment) const = 0;
    virtual QList<Course> GetCourses(bool allTerms, bool includeHidden) const = 0;
    virtual QList<Course> GetCourses(const Student& student, bool allTerms, bool includeHidden) const = 0;
    // Every course of every term, as memory holds it now; the list stays as it is while memory
    // moves on.
    virtual SnapshotList<QList<Course>> CourseList() const = 0;
    virtual std::optional<CourseMembership> GetCourseMembership(int courseId, int studentId) const = 0;
    virtual QList<CourseMembership> GetCourseMemberships(int courseId) const = 0;
    // The terms of the course's chain, oldest first.
    virtual QList<Course> GetTerms(int courseId) = 0;
    virtual std::optional<Course> GetRootCourse(const Course& course) const = 0;
    virtual bool IsLastTerm(const Course& course) const = 0;
    // The span of the course's lessons; none without lessons.
    virtual void GetPeriod(const Course& course, std::optional<DateTime>& start,
                           std::optional<DateTime>& end) const = 0;
};

} // namespace vellora
