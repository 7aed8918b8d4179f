#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora::bench {

struct SchoolYearSize
{
    int courses = 30;
    int studentsPerCourse = 25;
    int lessonsPerWeek = 4;
    int weeks = 40;
    int gradesPerStudentAndCourse = 20;
};

// Builds a school year through the store (schema scripts, generic writes, one transaction per
// course) into a new database file at path; an existing file there is replaced.
QCoro::Task<void> GenerateSchoolYear(QString path, SchoolYearSize size = {});

} // namespace vellora::bench
