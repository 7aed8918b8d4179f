#pragma once

#include <QString>

namespace vellora {

// How the students picker offers students: ticked by name, or all of another course.
enum class StudentImportMode
{
    None = 0,
    ByName = 1,
    ByCourse = 2
};

namespace StudentImportModeExtensions {
// "Name" and "Course/Class" in the current language; the empty text for any other mode.
QString ToLocalizedString(StudentImportMode mode);
// The mode whose text this exactly is (the course text tested first); None for any other text.
StudentImportMode ToStudentImportMode(const QString& text);
} // namespace StudentImportModeExtensions

} // namespace vellora
