#pragma once

#include <QString>

// The template names of the dialogs this feature opens: its callers show them by these names, and
// the dialog control factory turns each into the control it builds.
namespace vellora::SyncTemplates {

inline constexpr QLatin1String SyncInProgressDialog("SyncInProgressDialogTemplate");
inline constexpr QLatin1String ChangePassword("ChangePasswordTemplate");
inline constexpr QLatin1String WebDavLogin("WebDavLoginTemplate");

} // namespace vellora::SyncTemplates
