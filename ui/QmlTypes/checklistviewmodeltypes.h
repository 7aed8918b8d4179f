/*
 * Makes the checklist view models known to QML by name, as types it can use but not create. Each
 * macro line declares a small struct that moc reads and that points at the class in vellora.
 * Nothing here runs or holds state, and the instances come from C++.
 */
#pragma once

#include "viewmodels/checklists/addchecklistviewmodels.h"
#include "viewmodels/checklists/checklistitemviewmodels.h"
#include "viewmodels/checklists/checklistssettingsviewmodel.h"
#include "viewmodels/checklists/checklistviewmodels.h"
#include "viewmodels/lesson/courseappointmentpreparationsviewmodel.h"

#include "ui/QmlTypes/qmltype.h"

// The checklists page's, its dialogs' and the preparations tab's view models that their views
// name.
namespace vellora::qmltypes {

VELLORA_QML_UNCREATABLE_TYPE(ChecklistsSettingsViewModel, "Made by the navigation for the checklists page.");
VELLORA_QML_UNCREATABLE_TYPE(TimeFilterViewModel, "A time window of the checklists page.");
VELLORA_QML_UNCREATABLE_TYPE(ChecklistItemGroup, "A card of the checklists page.");
// Registering one class does not name its bases or its subclasses in QML, so a class that QML
// names needs a line of its own.
VELLORA_QML_UNCREATABLE_TYPE(BaseChecklistViewModel, "A list is made by the page or tab that shows it.");
VELLORA_QML_UNCREATABLE_TYPE(CoreCheckListViewModel,
                             "A stored list is made by the page or tab that shows it.");
VELLORA_QML_UNCREATABLE_TYPE(TodoListViewModel, "A to-do list is made by the page or tab that shows it.");
VELLORA_QML_UNCREATABLE_TYPE(BaseChecklistItemViewModel, "An entry is made by its list.");
VELLORA_QML_UNCREATABLE_TYPE(AddCoreChecklistViewModel,
                             "A creation dialog is opened by the checklists page.");
VELLORA_QML_UNCREATABLE_TYPE(AddTodoListViewModel, "The to-do dialog is opened by the checklists page.");
VELLORA_QML_UNCREATABLE_TYPE(CourseAppointmentPreparationsViewModel,
                             "The preparations tab belongs to its lesson page.");

} // namespace vellora::qmltypes
