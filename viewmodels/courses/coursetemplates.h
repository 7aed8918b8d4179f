#pragma once

#include <QString>

// The template names of the dialogs this feature opens: its callers show them by these names, and
// the dialog control factory turns each into the control it builds.
namespace vellora::CourseTemplates {

inline constexpr QLatin1String AddCourse("AddCourseTemplate");
inline constexpr QLatin1String EditCourse("EditCourseTemplate");
inline constexpr QLatin1String DeleteCourse("DeleteCourseTemplate");
inline constexpr QLatin1String AttendanceLegend("AttendanceLegendTemplate");
inline constexpr QLatin1String ChooseTerm("ChooseTermTemplate");
inline constexpr QLatin1String ExportCourseToExcel("ExportCourseToExcelTemplate");

} // namespace vellora::CourseTemplates
