#pragma once

#include "core/dataservice.h"
#include "models/course.h"

namespace vellora::test {

// The course with the most students; the first of them when several have as many.
inline Course LargestCourse(const DataService& data)
{
    Course largest;
    qsizetype most = -1;
    for (const Course& course : data.GetCourses(false, false)) {
        if (const qsizetype count = data.GetStudents(course.id).size(); count > most) {
            most = count;
            largest = course;
        }
    }
    return largest;
}

} // namespace vellora::test
