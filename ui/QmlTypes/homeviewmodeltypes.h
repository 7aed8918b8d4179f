/*
 * Registers the shell's main view model, the agenda with its lines, and two dialogs' view models
 * as types QML can name but not create. The objects reach QML from C++; these lines only describe
 * their classes.
 */
#pragma once

#include "viewmodels/home/addattendancedialogviewmodel.h"
#include "viewmodels/home/agendaitemviewmodel.h"
#include "viewmodels/home/agendalistmodel.h"
#include "viewmodels/home/agendaviewmodel.h"
#include "viewmodels/shell/mainviewmodel.h"

#include "ui/QmlTypes/qmltype.h"

// The view-model types of the home page that QML names.
namespace vellora::qmltypes {

VELLORA_QML_UNCREATABLE_TYPE(MainViewModel, "The shell's view model is made by the composition root.");
VELLORA_QML_UNCREATABLE_TYPE(AgendaViewModel, "The agenda is made by the composition root.");
// As a registered type the list model can be the declared type of a QML property, which lets the
// tooling check its use.
VELLORA_QML_UNCREATABLE_TYPE(AgendaListModel, "The agenda's lines belong to the agenda.");
VELLORA_QML_UNCREATABLE_TYPE(AgendaItemViewModel, "Made by the agenda.");
VELLORA_QML_UNCREATABLE_TYPE(AgendaItemDayViewModel, "Made by the agenda.");
VELLORA_QML_UNCREATABLE_TYPE(AgendaItemAppointmentViewModel, "Made by the agenda.");
VELLORA_QML_UNCREATABLE_TYPE(AddImplicitAppointmentCreationDialogViewModel,
                             "Made by the shell's add commands.");
VELLORA_QML_UNCREATABLE_TYPE(AddAttendanceDialogViewModel, "Made by the shell's add-attendance command.");

} // namespace vellora::qmltypes
