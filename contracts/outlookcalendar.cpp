/*
 * Ties the Outlook calendar types to their JSON names and makes copies of events. The name tables
 * are built once per type and nest like the answer: a view lists events, and an event holds its
 * times and its place. Copying an event goes through the Clone of each nested part, because the
 * copy of a time is not identical to its source.
 */
#include "outlookcalendar.h"

namespace vellora {

using WebApiJson::Bind;
template <class T>
using Members = std::vector<WebApiJson::Member<T>>;

const Members<OutlookCalendar>& OutlookCalendar::JsonMembers()
{
    static const Members<OutlookCalendar> members{Bind<&OutlookCalendar::Id>("Id"),
                                                  Bind<&OutlookCalendar::Name>("Name"),
                                                  Bind<&OutlookCalendar::Color>("Color")};
    return members;
}

const Members<OutlookCalendars>& OutlookCalendars::JsonMembers()
{
    static const Members<OutlookCalendars> members{Bind<&OutlookCalendars::Value>("Value")};
    return members;
}

const Members<OutlookDateTime>& OutlookDateTime::JsonMembers()
{
    static const Members<OutlookDateTime> members{Bind<&OutlookDateTime::DateTime>("DateTime"),
                                                  Bind<&OutlookDateTime::TimeZone>("TimeZone")};
    return members;
}

const Members<OutlookLocation>& OutlookLocation::JsonMembers()
{
    static const Members<OutlookLocation> members{Bind<&OutlookLocation::DisplayName>("DisplayName")};
    return members;
}

const Members<OutlookEvent>& OutlookEvent::JsonMembers()
{
    static const Members<OutlookEvent> members{
        Bind<&OutlookEvent::Subject>("Subject"),   Bind<&OutlookEvent::BodyPreview>("BodyPreview"),
        Bind<&OutlookEvent::IsAllDay>("IsAllDay"), Bind<&OutlookEvent::IsCancelled>("IsCancelled"),
        Bind<&OutlookEvent::Start>("Start"),       Bind<&OutlookEvent::End>("End"),
        Bind<&OutlookEvent::Location>("Location"),
    };
    return members;
}

const Members<OutlookCalendarView>& OutlookCalendarView::JsonMembers()
{
    static const Members<OutlookCalendarView> members{Bind<&OutlookCalendarView::Value>("Value")};
    return members;
}

OutlookDateTime OutlookDateTime::Clone() const
{
    OutlookDateTime copy;
    // The zone is given by TimeZone, so the copy's time carries no kind of its own. With 09:00 and
    // a zone of "UTC", the copy still reads 09:00 and "UTC", but its kind is Unspecified.
    copy.DateTime = DateTime.SpecifyKind(DateTimeKind::Unspecified);
    copy.TimeZone = TimeZone;
    return copy;
}

// Copies member by member, so a member added to the class must be added here too or copies lose
// it.
OutlookEvent OutlookEvent::Clone() const
{
    OutlookEvent copy;
    copy.Subject = Subject;
    copy.BodyPreview = BodyPreview;
    copy.IsAllDay = IsAllDay;
    copy.IsCancelled = IsCancelled;
    // An absent start stays absent, and an empty optional must not be dereferenced. Plain
    // assignment would copy the time but keep its kind.
    if (Start)
        copy.Start = Start->Clone();
    if (End)
        copy.End = End->Clone();
    if (Location)
        copy.Location = Location->Clone();
    return copy;
}

} // namespace vellora
