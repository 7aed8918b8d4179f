#pragma once

#include "contracts/icalendarservice.h"

#include <QString>

namespace vellora {

class ILauncherService;

// The desktop has no common calendar to hand a date to, but every calendar program opens an
// iCalendar file: the appointment is written as one and opened with the default handler.
class CalendarService : public ICalendarService
{
public:
    // The file is written into folder (the program's temporary folder).
    CalendarService(ILauncherService& launcher, QString folder);

    // A one-day event from start (local time). Raises IoError when the file cannot be written or
    // no program opens it.
    QCoro::Task<void> ShowAppointment(DateTime start) override;

    // The iCalendar text of a one-day event from start, stamped now.
    static QByteArray AppointmentFile(const DateTime& start);

private:
    ILauncherService& m_launcher;
    QString m_folder;
};

} // namespace vellora
