#pragma once

#include <QString>

// The template names of the dialogs this feature opens: its callers show them by these names, and
// the dialog control factory turns each into the control it builds.
namespace vellora::StudentTemplates {

inline constexpr QLatin1String AddStudent("AddStudentTemplate");
inline constexpr QLatin1String StudentsPicker("StudentsPickerTemplate");
inline constexpr QLatin1String ImportStudents("ImportStudentsTemplate");
// Also what EditStudentNameViewModel derives from its class name.
inline constexpr QLatin1String EditStudentName("EditStudentNameTemplate");
inline constexpr QLatin1String AddContactInfo("AddContactInfoTemplate");
inline constexpr QLatin1String EditContactInfo("EditContactInfoTemplate");

} // namespace vellora::StudentTemplates
