#pragma once

#include "viewmodels/home/addattendancedialogviewmodel.h"
#include "viewmodels/home/agendaitemviewmodel.h"
#include "viewmodels/home/agendalistmodel.h"
#include "viewmodels/home/agendaviewmodel.h"
#include "viewmodels/shell/mainviewmodel.h"

#include <QtQml/qqml.h>

// The view-model types of the home page that QML names.
namespace vellora::qmltypes {

struct MainViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::MainViewModel)
    QML_NAMED_ELEMENT(MainViewModel)
    QML_UNCREATABLE("The shell's view model is made by the composition root.")
};

struct AgendaViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AgendaViewModel)
    QML_NAMED_ELEMENT(AgendaViewModel)
    QML_UNCREATABLE("The agenda is made by the composition root.")
};

struct AgendaListModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AgendaListModel)
    QML_NAMED_ELEMENT(AgendaListModel)
    QML_UNCREATABLE("The agenda's lines belong to the agenda.")
};

struct AgendaItemViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AgendaItemViewModel)
    QML_NAMED_ELEMENT(AgendaItemViewModel)
    QML_UNCREATABLE("Made by the agenda.")
};

struct AgendaItemDayViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AgendaItemDayViewModel)
    QML_NAMED_ELEMENT(AgendaItemDayViewModel)
    QML_UNCREATABLE("Made by the agenda.")
};

struct AgendaItemAppointmentViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AgendaItemAppointmentViewModel)
    QML_NAMED_ELEMENT(AgendaItemAppointmentViewModel)
    QML_UNCREATABLE("Made by the agenda.")
};

struct AddImplicitAppointmentCreationDialogViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AddImplicitAppointmentCreationDialogViewModel)
    QML_NAMED_ELEMENT(AddImplicitAppointmentCreationDialogViewModel)
    QML_UNCREATABLE("Made by the shell's add commands.")
};

struct AddAttendanceDialogViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AddAttendanceDialogViewModel)
    QML_NAMED_ELEMENT(AddAttendanceDialogViewModel)
    QML_UNCREATABLE("Made by the shell's add-attendance command.")
};

} // namespace vellora::qmltypes
