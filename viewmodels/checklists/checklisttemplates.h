#pragma once

#include <QString>

// The template names of the dialogs this feature opens: its callers show them by these names, and
// the dialog control factory turns each into the control it builds.
namespace vellora::ChecklistTemplates {

inline constexpr QLatin1String AddChecklistDialog("AddChecklistDialogTemplate");
inline constexpr QLatin1String AddTodoListDialog("AddTodoListDialogTemplate");
inline constexpr QLatin1String EditChecklist("EditChecklistTemplate");

} // namespace vellora::ChecklistTemplates
