#pragma once

#include <QString>

// The template names of the dialogs this feature opens: its callers show them by these names, and
// the dialog control factory turns each into the control it builds.
namespace vellora::LessonTemplates {

inline constexpr QLatin1String EditAttendance("EditAttendanceTemplate");
inline constexpr QLatin1String EditAttendanceRemark("EditAttendanceRemarkTemplate");
inline constexpr QLatin1String ChooseOneNotePage("ChooseOneNotePageTemplate");

} // namespace vellora::LessonTemplates
