/*
 * Hands a date to the user's calendar program by writing an iCalendar file and launching it.
 * ShowAppointment creates the folder, saves what AppointmentFile builds and awaits the launcher,
 * in that order. A failure at one of these steps raises IoError.
 */
#include "calendarservice.h"

#include "common/error.h"
#include "contracts/ilauncherservice.h"

#include <QDir>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace vellora {

CalendarService::CalendarService(ILauncherService& launcher, QString folder)
    : m_launcher(launcher)
    , m_folder(std::move(folder))
{}

// Each call makes a new UID, so two files for the same start are two different events. DTSTAMP is
// in UTC and carries the Z; a start at 08:30 gives a DTSTART that ends in T083000.
QByteArray CalendarService::AppointmentFile(const DateTime& start)
{
    // RFC 5545: CRLF line ends; a start without zone is the local ("floating") time the teacher
    // sees in the week view.
    const QString text = u"BEGIN:VCALENDAR\r\n"
                         u"VERSION:2.0\r\n"
                         u"PRODID:-//Vellora//Vellora//EN\r\n"
                         u"BEGIN:VEVENT\r\n"
                         u"UID:%1@vellora\r\n"
                         u"DTSTAMP:%2Z\r\n"
                         u"DTSTART:%3\r\n"
                         u"DURATION:P1D\r\n"
                         u"END:VEVENT\r\n"
                         u"END:VCALENDAR\r\n"_s.arg(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                    DateTime::UtcNow().ToString(u"yyyyMMdd'T'HHmmss"),
                                                    start.ToString(u"yyyyMMdd'T'HHmmss"));
    return text.toUtf8();
}

QCoro::Task<void> CalendarService::ShowAppointment(DateTime start)
{
    if (!QDir().mkpath(m_folder)) {
        throw IoError(u"Cannot create the folder %1"_s.arg(m_folder));
    }
    const QString path = QDir(m_folder).filePath(u"appointment.ics"_s);
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier
    // appointment.ics as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(AppointmentFile(start)) < 0 || !file.commit()) {
        throw IoError(u"Cannot write %1: %2"_s.arg(path, file.errorString()));
    }
    QCoro::Task<bool> launching = m_launcher.LaunchUriAsync(QUrl::fromLocalFile(path));
    // The file stays in the folder, as the opened program may read it after the launch returns;
    // the next call replaces it.
    if (!co_await std::move(launching)) {
        throw IoError(u"No program on this computer opens calendar files (%1)."_s.arg(path));
    }
}

} // namespace vellora
