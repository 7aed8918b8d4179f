#pragma once

#include "core/dataservice.h"

#include <QString>

class QTemporaryDir;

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

// A scratch folder that lives as long as the run.
const QTemporaryDir& RunFolder();

// The school year prepared once per run as "schoolyear.db" in RunFolder().
const QString& RunSchoolYear();

// Where a store over the school year in folder keeps its files; with encryption it can read and
// write an encrypted database.
StoreEnvironment SchoolYearEnvironment(const QString& folder, const IEncryptionService* encryption = nullptr);

// Opens the school year prepared as "db" in folder through the store and loads it into memory.
std::unique_ptr<DataService> OpenSchoolYear(const QString& folder, test::FakeSettings& settings);

} // namespace vellora::bench
