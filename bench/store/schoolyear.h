#pragma once

#include "core/dataservice.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace vellora::test {
class FakeSettings;
}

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

// Puts the school year at path: a copy of the file VELLORA_SCHOOLYEAR_DB names when that is set and
// can be copied, else a newly generated one. Blocks until done.
void PrepareSchoolYear(const QString& path);

// Opens the school year prepared as "db" in folder through the store and loads it into memory.
std::unique_ptr<DataService> OpenSchoolYear(const QString& folder, test::FakeSettings& settings);

} // namespace vellora::bench
