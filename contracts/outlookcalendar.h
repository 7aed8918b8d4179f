/*
 * Holds calendars and their events as the Outlook web service returns them, as values without
 * shared parts. The outer types only wrap a list in Value; each type's JsonMembers gives the names
 * that link it to the JSON text.
 */
#pragma once

#include "contracts/webapijson.h"

namespace vellora {

class OutlookCalendar
{
public:
    std::optional<QString> Id;
    std::optional<QString> Name;
    std::optional<QString> Color;
    static const std::vector<WebApiJson::Member<OutlookCalendar>>& JsonMembers();
};

class OutlookCalendars
{
public:
    std::optional<std::vector<OutlookCalendar>> Value;
    static const std::vector<WebApiJson::Member<OutlookCalendars>>& JsonMembers();
};

// A date and time as the service gives them, in the zone named by TimeZone.
class OutlookDateTime
{
public:
    // The member has the same name as its type and hides it inside the class, hence the qualified
    // type name.
    vellora::DateTime DateTime;
    std::optional<QString> TimeZone;

    OutlookDateTime Clone() const;
    static const std::vector<WebApiJson::Member<OutlookDateTime>>& JsonMembers();
};

class OutlookLocation
{
public:
    std::optional<QString> DisplayName;

    // A plain copy is enough, as the only member is a text with nothing to reset.
    OutlookLocation Clone() const { return *this; }
    static const std::vector<WebApiJson::Member<OutlookLocation>>& JsonMembers();
};

class OutlookEvent
{
public:
    std::optional<QString> Subject;
    std::optional<QString> BodyPreview;
    bool IsAllDay = false;
    bool IsCancelled = false;
    // Start and End each carry their own zone, so compare them only after taking both zones into
    // account.
    std::optional<OutlookDateTime> Start;
    std::optional<OutlookDateTime> End;
    std::optional<OutlookLocation> Location;

    OutlookEvent Clone() const;
    static const std::vector<WebApiJson::Member<OutlookEvent>>& JsonMembers();
};

class OutlookCalendarView
{
public:
    std::optional<std::vector<OutlookEvent>> Value;
    static const std::vector<WebApiJson::Member<OutlookCalendarView>>& JsonMembers();
};

} // namespace vellora
