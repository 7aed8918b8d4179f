#pragma once

#include <QString>

// The template names of the dialogs this feature opens: its callers show them by these names, and
// the dialog control factory turns each into the control it builds.
namespace vellora::HomeTemplates {

inline constexpr QLatin1String AddAttendanceDialog("AddAttendanceDialogTemplate");

} // namespace vellora::HomeTemplates
