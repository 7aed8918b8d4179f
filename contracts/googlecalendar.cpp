/*
 * Ties the members of the calendar types to their JSON names and makes copies of events whose
 * times carry no time zone kind. Each JsonMembers table is built on the first call and shared by
 * later ones. Copying an event goes through GoogleCalendarDateTime::Clone for both its start and
 * its end.
 */
#include "googlecalendar.h"

#include "common/error.h"

namespace vellora {

using WebApiJson::Bind;

const std::vector<WebApiJson::Member<GoogleCalendarDateTime>>& GoogleCalendarDateTime::JsonMembers()
{
    // A function-local static is initialised once, even with concurrent first calls, so the
    // returned reference stays valid after the call.
    static const std::vector<WebApiJson::Member<GoogleCalendarDateTime>> members{
        Bind<&GoogleCalendarDateTime::DateTime>("DateTime"),
        Bind<&GoogleCalendarDateTime::Date>("Date"),
    };
    return members;
}

const std::vector<WebApiJson::Member<GoogleCalendarEvent>>& GoogleCalendarEvent::JsonMembers()
{
    static const std::vector<WebApiJson::Member<GoogleCalendarEvent>> members{
        Bind<&GoogleCalendarEvent::Summary>("Summary"),
        Bind<&GoogleCalendarEvent::Location>("Location"),
        Bind<&GoogleCalendarEvent::Description>("Description"),
        Bind<&GoogleCalendarEvent::Start>("Start"),
        Bind<&GoogleCalendarEvent::End>("End"),
    };
    return members;
}

const std::vector<WebApiJson::Member<GoogleCalendarEvents>>& GoogleCalendarEvents::JsonMembers()
{
    static const std::vector<WebApiJson::Member<GoogleCalendarEvents>> members{
        Bind<&GoogleCalendarEvents::Items>("Items")};
    return members;
}

const std::vector<WebApiJson::Member<GoogleCalendarList>>& GoogleCalendarList::JsonMembers()
{
    static const std::vector<WebApiJson::Member<GoogleCalendarList>> members{
        Bind<&GoogleCalendarList::Id>("Id"),
        Bind<&GoogleCalendarList::Summary>("Summary"),
        Bind<&GoogleCalendarList::ColorId>("ColorId"),
        Bind<&GoogleCalendarList::Primary>("Primary"),
    };
    return members;
}

const std::vector<WebApiJson::Member<GoogleCalendarLists>>& GoogleCalendarLists::JsonMembers()
{
    static const std::vector<WebApiJson::Member<GoogleCalendarLists>> members{
        Bind<&GoogleCalendarLists::Items>("Items")};
    return members;
}

GoogleCalendarDateTime GoogleCalendarDateTime::Clone() const
{
    GoogleCalendarDateTime copy;
    // DateTime names the member here, which hides the type of that name. Only the kind changes:
    // 14:00 UTC becomes 14:00 unspecified, with no shift to local time. An absent value stays
    // absent.
    if (DateTime)
        copy.DateTime = DateTime->SpecifyKind(DateTimeKind::Unspecified);
    if (Date)
        copy.Date = Date->SpecifyKind(DateTimeKind::Unspecified);
    return copy;
}

GoogleCalendarEvent GoogleCalendarEvent::Clone() const
{
    // Checked before the dereferences below, which need both values. A start or end that is
    // present but holds neither DateTime nor Date passes and is copied empty.
    if (!Start || !End)
        throw InvalidOperationError(
            QStringLiteral("A calendar event without start or end cannot be copied."));
    GoogleCalendarEvent copy;
    copy.Summary = Summary;
    copy.Location = Location;
    copy.Start = Start->Clone();
    copy.End = End->Clone();
    return copy;
}

} // namespace vellora
