#pragma once

#include "contracts/webapijson.h"

namespace vellora {

// The start or end of a Google Calendar event: DateTime for a timed event, Date for an all-day one.
class GoogleCalendarDateTime
{
public:
    std::optional<vellora::DateTime> DateTime;
    std::optional<vellora::DateTime> Date;

    // Present values as the same clock value of unspecified kind.
    GoogleCalendarDateTime Clone() const;
    static const std::vector<WebApiJson::Member<GoogleCalendarDateTime>>& JsonMembers();
};

class GoogleCalendarEvent
{
public:
    std::optional<QString> Summary;
    std::optional<QString> Location;
    std::optional<QString> Description;
    std::optional<GoogleCalendarDateTime> Start;
    std::optional<GoogleCalendarDateTime> End;

    // Summary, Location, Start and End (which must be present); not Description.
    GoogleCalendarEvent Clone() const;
    static const std::vector<WebApiJson::Member<GoogleCalendarEvent>>& JsonMembers();
};

class GoogleCalendarEvents
{
public:
    std::optional<std::vector<GoogleCalendarEvent>> Items;
    static const std::vector<WebApiJson::Member<GoogleCalendarEvents>>& JsonMembers();
};

class GoogleCalendarList
{
public:
    std::optional<QString> Id;
    std::optional<QString> Summary;
    std::optional<QString> ColorId;
    bool Primary = false;
    static const std::vector<WebApiJson::Member<GoogleCalendarList>>& JsonMembers();
};

class GoogleCalendarLists
{
public:
    std::optional<std::vector<GoogleCalendarList>> Items;
    static const std::vector<WebApiJson::Member<GoogleCalendarLists>>& JsonMembers();
};

} // namespace vellora
