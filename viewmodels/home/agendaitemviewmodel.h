#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/home/agendaplan.h"
#include "viewmodels/schedule/appointmentviewmodel.h"

#include "common/datetime.h"

#include <QObject>
#include <QString>
#include <QVariantList>

namespace vellora {

// One line of the agenda: a day's header or one of its lessons and appointments.
class AgendaItemViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isDay READ IsDay CONSTANT)

public:
    using QObject::QObject;
    virtual bool IsDay() const = 0;
};

// The header line of a day: "Mon, 5. Jan" in the current language.
class AgendaItemDayViewModel : public vellora::AgendaItemViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString displayDay READ DisplayDay CONSTANT)

public:
    explicit AgendaItemDayViewModel(const DateTime& day, QObject* parent = nullptr);

    bool IsDay() const override { return true; }
    DateTime Day() const { return m_day; }
    // Read anew each time, so it follows the language.
    QString DisplayDay() const;

private:
    DateTime m_day;
};

// A lesson or appointment under its day, wrapping the occurrence's view model (which it owns) and
// offering its context menu.
class AgendaItemAppointmentViewModel : public vellora::AgendaItemViewModel
{
    Q_OBJECT
    Q_PROPERTY(vellora::AppointmentViewModel* appointment READ Appointment CONSTANT)
    Q_PROPERTY(bool hasGrades READ HasGrades CONSTANT)
    Q_PROPERTY(bool isCourseAppointment READ IsCourseAppointment CONSTANT)
    // The occurrence's own text: "| " and the room, or empty.
    Q_PROPERTY(QString agendaRoom READ AgendaRoom CONSTANT)
    // Opens the lesson page on its grading tab.
    Q_PROPERTY(vellora::Command* showAppointmentGradingCommand READ ShowAppointmentGradingCommand CONSTANT)
    // Built anew on each read, so the texts show the state of the moment.
    Q_PROPERTY(QVariantList menuItems READ MenuItems)

public:
    // Takes the occurrence over; the agenda's entry is kept to tell whether a later build changed it.
    AgendaItemAppointmentViewModel(AppointmentViewModel* appointment, AgendaEntry entry,
                                   QObject* parent = nullptr);

    bool IsDay() const override { return false; }
    AppointmentViewModel* Appointment() const { return m_appointment; }
    const AgendaEntry& Entry() const { return m_entry; }
    bool HasGrades() const;
    bool IsCourseAppointment() const;
    QString AgendaRoom() const;
    Command* ShowAppointmentGradingCommand() const { return m_appointment->ShowAppointmentGradingCommand(); }
    QVariantList MenuItems() const;

private:
    AppointmentViewModel* m_appointment;
    AgendaEntry m_entry;
};

} // namespace vellora
