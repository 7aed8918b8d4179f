/*
 * Registers view-model classes with QML through structs that hold no data. QML_FOREIGN points each
 * registration at the real class, and QML_NAMED_ELEMENT gives the name that QML documents use for
 * it. Because of QML_UNCREATABLE, QML can use these names for typed properties, but declaring an
 * instance fails with the given text, so the objects have to come from C++.
 */
#pragma once

#include "viewmodels/agendaitemviewmodel.h"
#include "viewmodels/agendalistmodel.h"
#include "viewmodels/agendaviewmodel.h"
#include "viewmodels/mainviewmodel.h"

#include <QtQml/qqml.h>

// The view-model types of the home page that QML names.
namespace vellora::qmltypes {

struct MainViewModelForeign
{
    // The QML macros below are recorded in this meta-object, so each struct needs its own
    // Q_GADGET.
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

} // namespace vellora::qmltypes
