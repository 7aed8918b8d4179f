/*
 * Builds one aggregate per student id, the record plus a copy of its course tree, and shares it
 * from a cache that is emptied when the watch reports changed tables.
 */
#include "coursemembershipdataservice.h"

namespace vellora {

CourseMembershipDataService::CourseMembershipDataService(DataService& data, ICourseDataService& courses)
    : m_data(data)
    , m_courses(courses)
{}

std::shared_ptr<const StudentCourseAggregate>
CourseMembershipDataService::GetStudentCourse(const Student& student)
{
    // Must come before the lookup, or an aggregate built from the earlier tables could be
    // returned.
    if (m_watch.Changed(m_data.Tables())) {
        StudentCourses.clear();
    }
    // Only the id decides a hit: a second call with the same id gets the Student stored by the
    // first.
    if (const auto cached = StudentCourses.constFind(student.id); cached != StudentCourses.constEnd()) {
        return *cached;
    }
    auto aggregate = std::make_shared<StudentCourseAggregate>();
    aggregate->Student = student;
    aggregate->CourseTree = *m_courses.GetCourseTree(student);
    StudentCourses.insert(student.id, aggregate);
    return aggregate;
}

QList<std::shared_ptr<const StudentCourseAggregate>> CourseMembershipDataService::GetAllStudents()
{
    QList<std::shared_ptr<const StudentCourseAggregate>> all;
    for (const Student& student : *m_data.Tables().students.Get()) {
        all.append(GetStudentCourse(student));
    }
    return all;
}

void CourseMembershipDataService::ClearStudentCourses()
{
    StudentCourses.clear();
}

} // namespace vellora
