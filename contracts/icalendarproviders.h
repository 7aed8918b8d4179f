#pragma once

#include "contracts/googlecalendar.h"
#include "contracts/icloudprovider.h"
#include "contracts/outlookcalendar.h"

#include "common/datetime.h"

#include <qcoro/qcorotask.h>

#include <vector>

namespace vellora {

class IOAuthService;

// A calendar account the schedule reads events from, signed in through the browser. The events of
// a range are kept in the cache under "cloudschedule", the calendar's id (none for the primary or
// default calendar), and start and end as "yyyy-MM-ddTHH:mm:ss" wall-clock texts.
class ICalendarProvider : public ICloudProvider
{
public:
    // The provider's sign-in face: its tokens and browser sign-in.
    virtual IOAuthService& OAuth() = 0;
};

// The Google calendars of an account of the legacy sign-in.
class IGoogleCalendarServicev2 : public ICalendarProvider
{
public:
    // The user's calendars in the order of the answer; never absent.
    virtual QCoro::Task<std::vector<GoogleCalendarList>> GetCalendars() = 0;
    // The events of the primary calendar between the wall-clock times, every page of the answer.
    virtual QCoro::Task<std::vector<GoogleCalendarEvent>> GetEvents(DateTime start, DateTime end) = 0;
    virtual QCoro::Task<std::vector<GoogleCalendarEvent>>
    GetEventsByCalendar(QString calendarId, DateTime start, DateTime end) = 0;
};

// The same calendars through the current Google sign-in.
class IGoogleCalendarServicev3 : public IGoogleCalendarServicev2
{};

// The Outlook calendars of a Microsoft account.
class IOutlookService : public ICalendarProvider
{
public:
    virtual QCoro::Task<std::vector<OutlookCalendar>> GetCalendars() = 0;
    // The events of the calendar (the default one for an empty id) between the wall-clock times.
    virtual QCoro::Task<std::vector<OutlookEvent>> GetEvents(QString calendarId, DateTime start,
                                                             DateTime end) = 0;
};

} // namespace vellora
