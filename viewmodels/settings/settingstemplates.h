#pragma once

#include <QString>

// The template names of the dialogs this feature opens: its callers show them by these names, and
// the dialog control factory turns each into the control it builds.
namespace vellora::SettingsTemplates {

inline constexpr QLatin1String Feedback("FeedbackTemplate");
inline constexpr QLatin1String UpdateHistoryDialog("UpdateHistoryDialogTemplate");

} // namespace vellora::SettingsTemplates
