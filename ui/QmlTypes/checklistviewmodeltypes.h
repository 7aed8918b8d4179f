#pragma once

#include "viewmodels/checklists/addchecklistviewmodels.h"
#include "viewmodels/checklists/checklistitemviewmodels.h"
#include "viewmodels/checklists/checklistssettingsviewmodel.h"
#include "viewmodels/checklists/checklistviewmodels.h"
#include "viewmodels/lesson/courseappointmentpreparationsviewmodel.h"

#include <QtQml/qqml.h>

// The checklists page's, its dialogs' and the preparations tab's view models that their views
// name.
namespace vellora::qmltypes {

struct ChecklistsSettingsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ChecklistsSettingsViewModel)
    QML_NAMED_ELEMENT(ChecklistsSettingsViewModel)
    QML_UNCREATABLE("Made by the navigation for the checklists page.")
};

struct TimeFilterViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::TimeFilterViewModel)
    QML_NAMED_ELEMENT(TimeFilterViewModel)
    QML_UNCREATABLE("A time window of the checklists page.")
};

struct ChecklistItemGroupForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ChecklistItemGroup)
    QML_NAMED_ELEMENT(ChecklistItemGroup)
    QML_UNCREATABLE("A card of the checklists page.")
};

struct BaseChecklistViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::BaseChecklistViewModel)
    QML_NAMED_ELEMENT(BaseChecklistViewModel)
    QML_UNCREATABLE("A list is made by the page or tab that shows it.")
};

struct CoreCheckListViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CoreCheckListViewModel)
    QML_NAMED_ELEMENT(CoreCheckListViewModel)
    QML_UNCREATABLE("A stored list is made by the page or tab that shows it.")
};

struct TodoListViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::TodoListViewModel)
    QML_NAMED_ELEMENT(TodoListViewModel)
    QML_UNCREATABLE("A to-do list is made by the page or tab that shows it.")
};

struct BaseChecklistItemViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::BaseChecklistItemViewModel)
    QML_NAMED_ELEMENT(BaseChecklistItemViewModel)
    QML_UNCREATABLE("An entry is made by its list.")
};

struct AddCoreChecklistViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AddCoreChecklistViewModel)
    QML_NAMED_ELEMENT(AddCoreChecklistViewModel)
    QML_UNCREATABLE("A creation dialog is opened by the checklists page.")
};

struct AddTodoListViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AddTodoListViewModel)
    QML_NAMED_ELEMENT(AddTodoListViewModel)
    QML_UNCREATABLE("The to-do dialog is opened by the checklists page.")
};

struct CourseAppointmentPreparationsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseAppointmentPreparationsViewModel)
    QML_NAMED_ELEMENT(CourseAppointmentPreparationsViewModel)
    QML_UNCREATABLE("The preparations tab belongs to its lesson page.")
};

} // namespace vellora::qmltypes
