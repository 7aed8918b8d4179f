#pragma once

#include <QString>

// The template names of the dialogs this feature opens: its callers show them by these names, and
// the dialog control factory turns each into the control it builds.
namespace vellora::ShellTemplates {

inline constexpr QLatin1String CheckLoginPassword("CheckLoginPasswordTemplate");

} // namespace vellora::ShellTemplates
