/*
 * Gives the agenda's two kinds of line their content: a header formats its day, and an appointment
 * line forwards to the occurrence's view model it wraps.
 */
#include "viewmodels/home/agendaitemviewmodel.h"

#include "viewmodels/schedule/appointmentviewmodel.h"

#include "common/datetimeextensions.h"

namespace vellora {

AgendaItemDayViewModel::AgendaItemDayViewModel(const DateTime& day, QObject* parent)
    : AgendaItemViewModel(parent)
    , m_day(day)
{}

QString AgendaItemDayViewModel::DisplayDay() const
{
    return DateTimeExtensions::ToWeekdayDayString(m_day, true);
}

AgendaItemAppointmentViewModel::AgendaItemAppointmentViewModel(AppointmentViewModel* appointment,
                                                               AgendaEntry entry, QObject* parent)
    : AgendaItemViewModel(parent)
    , m_appointment(appointment)
    , m_entry(std::move(entry))
{
    // Qt's parent link carries the ownership: the occurrence is destroyed with this line.
    m_appointment->setParent(this);
}

bool AgendaItemAppointmentViewModel::HasGrades() const
{
    return m_appointment->HasGrades();
}

bool AgendaItemAppointmentViewModel::IsCourseAppointment() const
{
    return m_appointment->IsCourseAppointment();
}

// A room "B12" reads "| B12"; without a room the separator is dropped too.
QString AgendaItemAppointmentViewModel::AgendaRoom() const
{
    const QString room = m_appointment->Room();
    return room.isEmpty() ? QString() : QStringLiteral("| ") + room;
}

QVariantList AgendaItemAppointmentViewModel::MenuItems() const
{
    // Read by name through the meta-object; a property that is missing or not convertible yields
    // an empty list.
    return m_appointment->property("menuItems").toList();
}

} // namespace vellora
