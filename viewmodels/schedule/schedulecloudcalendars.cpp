/*
 * Signs in to a cloud calendar, fetches its events for the shown days and turns them into schedule
 * entries that are not stored. The commands drive the sign-in, the choice of calendars and the
 * refresh; each ends by sending UpdateScheduleMessage, upon which the schedule asks for the
 * entries again. GetCloudAppointments picks the service by the stored provider number and passes
 * the events to FromGoogle or FromOutlook, which cut them to the shown days and split all-day
 * events into single days. Tokens, provider and calendar ids live in the settings; m_isSignedIn
 * and m_isRefreshing decide which commands can run. Coroutines check a QPointer after waiting,
 * since this object may be gone by then.
 */
#include "viewmodels/schedule/schedulecloudcalendars.h"

#include "viewmodels/common/assignandnotify.h"

#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/schedule/choosecalendarsviewmodel.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "contracts/icachingservice.h"
#include "contracts/icalendarproviders.h"
#include "contracts/imessageboxservice.h"
#include "contracts/inetworkservice.h"
#include "contracts/ioauthloginservice.h"
#include "contracts/itoastservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/iwebauthenticationservice.h"
#include "localization/resources.h"
#include "models/appointmentrulerepetitionenum.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"

#include "common/messageof.h"

#include <QPointer>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

namespace vellora {

namespace {

// Start of the cache keys: Refresh appends calendar id, start and end to drop single entries,
// while signing in or out drops everything that begins with it.
const QString CachePrefix = QStringLiteral("cloudschedule");
// Added to a day's midnight it gives 23:59:59 of that same day.
const TimeSpan DayEnd = TimeSpan(0, 23, 59, 59);

// typeid on the reference names the thrown class, not std::exception. The demangled name is
// allocated with malloc and must be freed; if demangling fails the raw name is used, and freeing
// null does nothing.
QString TypeNameOf(const std::exception& error)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
    const QString text =
        status == 0 && name != nullptr ? QString::fromUtf8(name) : QString::fromUtf8(typeid(error).name());
    std::free(name);
    return text;
}

// A wall-clock time as local time: a value with a zone (an offset or "Z") is converted; one
// without counts as local for Google and as UTC for Outlook, as each service delivers them.
DateTime Local(const DateTime& value, bool zonelessIsUtc)
{
    if (value.Kind() == DateTimeKind::Unspecified && !zonelessIsUtc) {
        return value;
    }
    // With local time two hours ahead of UTC, 10:00 without a zone becomes 12:00 for Outlook, just
    // as 10:00Z does for either service.
    const DateTime local = value.Kind() == DateTimeKind::Unspecified
                               ? value.SpecifyKind(DateTimeKind::Utc).ToLocalTime()
                               : value.ToLocalTime();
    // The kind is taken off again, so both ways out of the function return a wall-clock time
    // without a zone.
    return local.SpecifyKind(DateTimeKind::Unspecified);
}

// Fills an appointment and a series of its own with the same id, texts, days and times, since the
// schedule's aggregate consists of both. No course is set.
CourseAppointmentAppointmentRuleAggregate Entry(int id, const std::optional<QString>& title,
                                                const std::optional<QString>& text, DateTime start,
                                                DateTime end, bool allDay, int frequency,
                                                const DateTime& firstShown)
{
    CourseAppointmentAppointmentRuleAggregate entry;
    Appointment& a = entry.Appointment;
    // Below zero: no stored appointment has such an id, so no message about one reaches these.
    a.id = id;
    a.descriptionShort = title;
    a.descriptionLong = text;
    a.firstDay = start.Date();
    a.lastDay = end.Date();
    // An all-day entry has zero times; its extent lies in firstDay and lastDay alone.
    a.startTime = allDay ? TimeSpan() : start.TimeOfDay();
    a.endTime = allDay ? TimeSpan() : end.TimeOfDay();
    a.isAllDay = allDay;
    AppointmentRule& r = entry.AppointmentRule;
    r.id = id;
    r.title = a.descriptionShort;
    r.description = a.descriptionLong;
    r.room = a.room;
    r.firstDay = a.firstDay;
    r.lastDay = a.lastDay;
    r.startTime = a.startTime;
    r.endTime = a.endTime;
    r.isAllDay = a.isAllDay;
    r.frequency = frequency;
    entry.IsCloud = true;
    // The first shown day, the same for all entries of a load, not the day of the event.
    entry.Date = firstShown;
    return entry;
}

// Midnight after the last shown day: the end of the shown range.
DateTime AfterShown(const QList<DateTime>& days)
{
    // days must not be empty; the callers return before this when it is. For Monday to Sunday the
    // result is the next Monday, 00:00.
    return days.last().Date().AddDays(1);
}

// A timed event kept within the shown days, as all-day ones are: a start or end centuries away (a
// broken or hostile calendar) would otherwise give an item that the week lays out day by day up to
// it. What the shown days show of it stays the same; an end past them ends with the last shown day
// (its time of day stays, so the event stays timed), an event wholly outside keeps one day.
struct TimedSpan
{
    DateTime start;
    DateTime end;
};

// Expects at least one day. The start is cut first because the cut of the end builds on it; after
// both, a span that began in order is still in order.
TimedSpan ClipTimed(DateTime start, DateTime end, const DateTime& earliest, const QList<DateTime>& days)
{
    const DateTime latest = days.last().Date() + DayEnd;
    if (start < earliest) {
        // With Monday as earliest, an event from last month until Wednesday 10:00 starts Monday
        // 00:00. One that ended on the Friday before starts that Friday 00:00, so its start does
        // not pass its end.
        start = std::min(earliest, end.Date());
    }
    if (end > latest) {
        // An event running past a shown Sunday ends Sunday 23:59:59. One that starts only on the
        // Tuesday after ends that Tuesday 23:59:59 instead of before its own start.
        end = std::max(latest, start.Date() + DayEnd);
    }
    return {start, end};
}

} // namespace

ScheduleCloudCalendars::ScheduleCloudCalendars(ScheduleCloudServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // A stored refresh token is what counts as signed in across program starts. Assigned directly,
    // as nothing can be connected to the signal yet.
    m_isSignedIn = !m_services.settings.CalendarRefreshToken().isEmpty();
}

int ScheduleCloudCalendars::SelectedProviderIndex() const
{
    // The index is the position in CloudProviderKinds, not the stored provider number; it is -1
    // when the stored number is not in that list.
    return static_cast<int>(CloudProviderKinds().indexOf(m_services.settings.CalendarProvider()));
}

void ScheduleCloudCalendars::SetSelectedProviderIndex(int index)
{
    const QVariantList kinds = CloudProviderKinds();
    // The current provider must end here: going on would clear the chosen calendars although the
    // account is the same.
    if (index < 0 || index >= kinds.size() ||
        kinds.at(index).toInt() == m_services.settings.CalendarProvider()) {
        return;
    }
    m_services.settings.SetCalendarProvider(kinds.at(index).toInt());
    // The ids name calendars of the other account: kept, they would ask the new one for calendars
    // it does not have.
    m_services.settings.SetCalendars(QString());
    Q_EMIT selectedProviderChanged();
}

ICalendarProvider& ScheduleCloudCalendars::SelectedProvider() const
{
    // 1 and 3 are the two Google services; any other number gives Outlook here, while
    // GetCloudAppointments loads Outlook events for 0 alone.
    switch (m_services.settings.CalendarProvider()) {
    case 1:
        return m_services.googlev2;
    case 3:
        return m_services.googlev3;
    default:
        return m_services.outlook;
    }
}

void ScheduleCloudCalendars::SetIsSignedIn(bool signedIn)
{
    AssignAndNotify(m_isSignedIn, signedIn, this, &ScheduleCloudCalendars::isSignedInChanged);
    // Runs even when the value did not change. AssignAndNotify comes first because the commands'
    // conditions read m_isSignedIn.
    RaiseCommands();
}

void ScheduleCloudCalendars::RaiseCommands()
{
    // The commands whose conditions depend on the sign-in; the confirming one has no condition and
    // is left out.
    for (Command* command : {ConnectToCalendarCommand(), DisconnectFromCalendarCommand(),
                             RefreshCalendarCommand(), ChooseCalendarsCommand()}) {
        command->raiseCanExecuteChanged();
    }
}

QStringList ScheduleCloudCalendars::CalendarIds() const
{
    // The ids are stored joined by "|". Skipping empty parts makes an empty setting an empty list,
    // which the callers take as no calendar chosen, rather than a list with one empty id.
    return m_services.settings.Calendars().split(u'|', Qt::SkipEmptyParts);
}

Command* ScheduleCloudCalendars::Cached(Command*& slot, std::function<QCoro::Task<void>()> action,
                                        std::function<bool()> can)
{
    return LazyCommand(slot, this, std::move(action), std::move(can));
}

Command* ScheduleCloudCalendars::ConnectToCalendarCommand()
{
    return Cached(
        m_connect,
        [this]() -> QCoro::Task<void> {
            // The request lives in the coroutine's frame until the dialog closes. The sign-in
            // itself is started by the dialog's primary button through the confirm command, so the
            // dialog's result is not needed.
            DialogRequest request(this, Resources::ConnectToCalendarHeader(),
                                  ScheduleTemplates::ConnectToCalendar, Resources::Connect(),
                                  ConfirmConnectionToCalendarCommand(), Resources::Cancel());
            QCoro::Task<int> showing = m_services.dialogs.ShowAsync(request);
            co_await std::move(showing);
        },
        [this] { return !m_isSignedIn; });
}

Command* ScheduleCloudCalendars::ConfirmConnectionToCalendarCommand()
{
    return Cached(m_confirm,
                  [this]() -> QCoro::Task<void> {
                      QCoro::Task<void> connecting = ConfirmConnectionToCalendar();
                      co_await std::move(connecting);
                  },
                  {});
}

Command* ScheduleCloudCalendars::DisconnectFromCalendarCommand()
{
    return Cached(
        m_disconnect, [this] { return Disconnect(); }, [this] { return m_isSignedIn; });
}

Command* ScheduleCloudCalendars::RefreshCalendarCommand()
{
    // Off during a refresh, so a second one cannot be started from the menu; choosing calendars is
    // held back likewise because it ends in a refresh.
    return Cached(
        m_refresh, [this] { return Refresh(); }, [this] { return m_isSignedIn && !m_isRefreshing; });
}

Command* ScheduleCloudCalendars::ChooseCalendarsCommand()
{
    return Cached(
        m_choose, [this] { return ChooseCalendars(); }, [this] { return m_isSignedIn && !m_isRefreshing; });
}

// Each call makes new items, with owner as their parent, around the same commands; their enabled
// state therefore follows this object.
QList<MenuItemViewModel*> ScheduleCloudCalendars::MenuItems(QObject* owner)
{
    return {
        new MenuItemViewModel(Resources::ConnectToCalendarHeader(), ConnectToCalendarCommand(), {}, owner),
        new MenuItemViewModel(Resources::ChooseCalendars(), ChooseCalendarsCommand(), {}, owner),
        new MenuItemViewModel(Resources::RefreshCalendar(), RefreshCalendarCommand(), {}, owner),
        new MenuItemViewModel(Resources::Logout(), DisconnectFromCalendarCommand(), {}, owner)};
}

QCoro::Task<void> ScheduleCloudCalendars::ConfirmConnectionToCalendar()
{
    if (!m_services.network.IsNetworkAvailable()) {
        QCoro::Task<void> telling = m_services.messageBox.ShowAsync(
            Resources::NoInternetConnectionDescription(), Resources::NoInternetConnection());
        co_await std::move(telling);
        co_return;
    }
    const QPointer<ScheduleCloudCalendars> self(this);
    try {
        QCoro::Task<void> signingIn =
            m_services.oauth.Login(SelectedProvider().OAuth(), LoginCause::Calendar);
        co_await std::move(signingIn);
        if (!self) {
            co_return;
        }
        // Cached events may belong to the account used before, so they go before the schedule is
        // told to reload.
        QCoro::Task<void> forgetting = m_services.cache.InvalidateAllStartingWith(CachePrefix);
        co_await std::move(forgetting);
    } catch (const std::exception&) {
        if (self) {
            // A failure of the sign-in or of clearing the cache leaves the state signed out; no
            // message is shown from here.
            SetIsSignedIn(false);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    // Login returns no result, so the stored refresh token tells whether access was gained.
    SetIsSignedIn(!m_services.settings.CalendarRefreshToken().isEmpty());
    m_services.messenger.Send(UpdateScheduleMessage{});
    if (m_isSignedIn) {
        // The schedule has been told to reload already; the choice of calendars opens on top of
        // that and refreshes again once confirmed.
        ChooseCalendarsCommand()->execute();
    }
}

QCoro::Task<void> ScheduleCloudCalendars::ContinueBrowserLogin(QString redirect)
{
    // Taken before the wait, together with the stored state and verifier of the sign-in that was
    // started, against which the redirect is parsed.
    ICalendarProvider& provider = SelectedProvider();
    const WebAuthenticationResponse response = m_services.web.ParseResponse(
        redirect, m_services.settings.OAuthLoginState(), m_services.settings.OAuthLoginCodeVerifier());
    if (!response.IsSuccess) {
        // A link of another sign-in or a crafted one: the sign-in that waits goes on waiting for
        // its own answer instead of ending with this one.
        co_return;
    }
    const QPointer<ScheduleCloudCalendars> self(this);
    // Counts only while a calendar sign-in waits for it: a crafted link signs nothing in.
    QCoro::Task<bool> finishing =
        m_services.oauth.ContinueOAuthLogin(response, provider.OAuth(), LoginCause::Calendar);
    const bool signedIn = co_await std::move(finishing);
    if (signedIn && self) {
        // Must come before the refresh, whose command can run only while signed in. If no days
        // have been noted yet, that refresh does nothing.
        SetIsSignedIn(true);
        RefreshCalendarCommand()->execute();
    }
}

QCoro::Task<void> ScheduleCloudCalendars::Disconnect()
{
    // Both tokens are emptied before the first wait, so a load starting meanwhile finds neither.
    // The chosen calendars stay in the settings.
    m_services.settings.SetCalendarRefreshToken(QString());
    SelectedProvider().OAuth().SetAccessToken(QString());
    const QPointer<ScheduleCloudCalendars> self(this);
    QCoro::Task<void> forgetting = m_services.cache.InvalidateAllStartingWith(CachePrefix);
    co_await std::move(forgetting);
    if (!self) {
        co_return;
    }
    SetIsSignedIn(false);
    // Sent last: the cache is empty and the state is signed out by the time the schedule reloads.
    m_services.messenger.Send(UpdateScheduleMessage{});
}

// Drops the cached events of the days last shown and lets the schedule load them anew; it fetches
// nothing itself. Without noted days there is nothing to drop.
QCoro::Task<void> ScheduleCloudCalendars::Refresh()
{
    if (m_lastDays.isEmpty()) {
        co_return;
    }
    const QPointer<ScheduleCloudCalendars> self(this);
    m_isRefreshing = true;
    RefreshCalendarCommand()->raiseCanExecuteChanged();
    ChooseCalendarsCommand()->raiseCanExecuteChanged();
    // Keeps the failure until the busy flag is reset; otherwise an exception would leave the
    // refresh and choose commands disabled for good.
    std::exception_ptr failure;
    try {
        const DateTime start = m_lastDays.first();
        const DateTime end = m_lastDays.last() + DayEnd;
        const QStringList ids = CalendarIds();
        // With no calendar chosen there is still one cache entry to drop, under the empty id.
        const QStringList keys = ids.isEmpty() ? QStringList{QString()} : ids;
        for (const QString& id : keys) {
            // The key is prefix, id, start and end without separators, and it has to match to the
            // second: for a week, Monday 00:00:00 and Sunday 23:59:59. Start and end are formed as
            // in GetCloudAppointments; change both together.
            QCoro::Task<void> forgetting = m_services.cache.Invalidate(
                CachePrefix + id + start.ToString(u"yyyy'-'MM'-'dd'T'HH':'mm':'ss") +
                end.ToString(u"yyyy'-'MM'-'dd'T'HH':'mm':'ss"));
            co_await std::move(forgetting);
        }
        if (self) {
            // The page reloads its week, and with it these events, and the agenda.
            m_services.messenger.Send(UpdateScheduleMessage{});
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        m_isRefreshing = false;
        RefreshCalendarCommand()->raiseCanExecuteChanged();
        ChooseCalendarsCommand()->raiseCanExecuteChanged();
    }
    if (failure) {
        // Rethrown even if this object is gone, as it touches nothing but the local.
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> ScheduleCloudCalendars::ChooseCalendars()
{
    // The factory for the dialog's view model may be unset; the choice then does nothing.
    if (!m_isSignedIn || !m_services.chooseCalendars) {
        co_return;
    }
    const QPointer<ScheduleCloudCalendars> self(this);
    ICalendarProvider& provider = SelectedProvider();
    QCoro::Task<bool> refreshing =
        m_services.oauth.RefreshAccessToken(provider.OAuth(), LoginCause::Calendar);
    // The await is evaluated first, so self is tested after the wait, not before it.
    if (!co_await std::move(refreshing) || !self) {
        co_return;
    }
    // Owned here until the end: the dialog request gets a bare pointer to it, and the selection is
    // read after the dialog has closed.
    const std::unique_ptr<ChooseCalendarsViewModel> viewModel = m_services.chooseCalendars();
    // Set before LoadCalendars, which starts reading at once and needs to know the service.
    viewModel->SetProviderKind(static_cast<int>(provider.CloudProvider()));
    viewModel->LoadCalendars();
    DialogRequest request(viewModel.get(), Resources::ChooseCalendars(), ScheduleTemplates::ChooseCalendars,
                          Resources::Choose(), viewModel->DialogSaveCommand(), Resources::Cancel());
    QCoro::Task<int> showing = m_services.dialogs.ShowAsync(request);
    const int result = co_await std::move(showing);
    // Any result but 1, the primary button, leaves the stored calendars as they are.
    if (result != 1 || !self) {
        co_return;
    }
    // Stored before the refresh, so that the reload reads the calendars just chosen.
    m_services.settings.SetCalendars(viewModel->SelectedCalendarsToSettings());
    QCoro::Task<void> reloading = Refresh();
    co_await std::move(reloading);
}

QCoro::Task<bool> ScheduleCloudCalendars::RefreshAccess()
{
    QCoro::Task<bool> refreshing =
        m_services.oauth.RefreshAccessToken(SelectedProvider().OAuth(), LoginCause::Calendar);
    co_return co_await std::move(refreshing);
}

QCoro::Task<QList<CourseAppointmentAppointmentRuleAggregate>>
ScheduleCloudCalendars::GetEntries(QList<DateTime> days)
{
    QCoro::Task<QList<CourseAppointmentAppointmentRuleAggregate>> loading =
        GetCloudAppointments(std::move(days));
    co_return co_await std::move(loading);
}

QCoro::Task<QList<CourseAppointmentAppointmentRuleAggregate>>
ScheduleCloudCalendars::GetCloudAppointments(QList<DateTime> days)
{
    if (days.isEmpty()) {
        co_return QList<CourseAppointmentAppointmentRuleAggregate>{};
    }
    const DateTime start = days.first();
    // For Monday to Sunday the request spans Monday 00:00:00 to Sunday 23:59:59. The days must be
    // ascending, since only the first and the last are looked at.
    const DateTime end = days.last() + DayEnd;
    const QStringList ids = CalendarIds();
    // Provider and ids are read once before the first wait, so a change of the settings during
    // loading cannot mix two services in one result.
    const int kind = m_services.settings.CalendarProvider();
    try {
        if (kind == 0) {
            std::vector<OutlookEvent> events;
            // Without chosen calendars Outlook is asked once, with an empty id.
            for (const QString& id : ids.isEmpty() ? QStringList{QString()} : ids) {
                QCoro::Task<std::vector<OutlookEvent>> loading = m_services.outlook.GetEvents(id, start, end);
                std::vector<OutlookEvent> some = co_await std::move(loading);
                std::move(some.begin(), some.end(), std::back_inserter(events));
            }
            co_return FromOutlook(std::move(events), days);
        }
        if (kind == 1 || kind == 3) {
            // The cast gives both branches the same base type, so the expression yields a
            // reference to the service itself; both versions are then used through one interface.
            IGoogleCalendarServicev2& google =
                kind == 1 ? m_services.googlev2 : static_cast<IGoogleCalendarServicev2&>(m_services.googlev3);
            std::vector<GoogleCalendarEvent> events;
            // Without chosen calendars Google is asked through the call that takes no id, and the
            // loop below has nothing to do.
            if (ids.isEmpty()) {
                QCoro::Task<std::vector<GoogleCalendarEvent>> loading = google.GetEvents(start, end);
                events = co_await std::move(loading);
            }
            for (const QString& id : ids) {
                QCoro::Task<std::vector<GoogleCalendarEvent>> loading =
                    google.GetEventsByCalendar(id, start, end);
                std::vector<GoogleCalendarEvent> some = co_await std::move(loading);
                std::move(some.begin(), some.end(), std::back_inserter(events));
            }
            co_return FromGoogle(std::move(events), days);
        }
    } catch (const std::exception& error) {
        // One failing calendar discards what the others already delivered: a notice is shown and
        // the result is empty. Since nothing is thrown on, the schedule's own entries are not
        // affected.
        m_services.toast.Show(Resources::GetCloudAppointmentsFailedCaption(),
                              TypeNameOf(error) + QStringLiteral(": ") + MessageOf(error),
                              ToastDuration::Long);
    }
    co_return QList<CourseAppointmentAppointmentRuleAggregate>{};
}

// Works in two passes: the first cuts all-day events to the shown days and splits them into single
// days, the second turns everything into entries. Events come by value because the first pass
// changes them.
QList<CourseAppointmentAppointmentRuleAggregate>
ScheduleCloudCalendars::FromGoogle(std::vector<GoogleCalendarEvent> events, const QList<DateTime>& days)
{
    QList<CourseAppointmentAppointmentRuleAggregate> entries;
    if (days.isEmpty()) {
        return entries;
    }
    const DateTime first = days.first();
    const DateTime stop = AfterShown(days);
    // Collected apart, since appending to events inside the loop over it would invalidate the
    // iteration.
    std::vector<GoogleCalendarEvent> copies;
    for (GoogleCalendarEvent& event : events) {
        // Timed events carry no Date and pass this loop unchanged; the second one cuts them.
        if (!event.Start || !event.End || !event.Start->Date || !event.End->Date) {
            continue;
        }
        if (*event.Start->Date < first) {
            event.Start->Date = first;
        }
        // Days after the shown ones are never shown: an end centuries away (a broken or hostile
        // calendar) would otherwise become a copy for every day up to it.
        if (*event.End->Date > stop) {
            // An event starting after the shown days still keeps one day, so its end never falls
            // before its start.
            event.End->Date = std::max(stop, event.Start->Date->Date().AddDays(1));
        }
        // The end day is exclusive: Monday to Thursday is three days.
        const int days = static_cast<int>(
            (event.End->Date->Date().Ticks() - event.Start->Date->Date().Ticks()) / TimeSpan::TicksPerDay);
        for (int k = 1; k < days; ++k) {
            GoogleCalendarEvent copy = event.Clone();
            copy.Start->Date = event.Start->Date->AddDays(k);
            copy.End->Date = event.Start->Date->AddDays(k + 1);
            copies.push_back(std::move(copy));
        }
        if (days > 1) {
            event.End->Date = event.Start->Date->AddDays(1);
        }
    }
    std::move(copies.begin(), copies.end(), std::back_inserter(events));
    // Counted down before use, so the entries get -1, -2 and so on. The ids are unique within one
    // load only, and the split-off days come after all original events.
    int id = 0;
    for (const GoogleCalendarEvent& event : events) {
        if (!event.Start || !event.End) {
            continue;
        }
        // A Date on the start makes the event all-day; otherwise the exact time is used. An event
        // lacking a usable start or end is left out.
        const bool allDay = event.Start->Date.has_value();
        const std::optional<DateTime> start = allDay ? event.Start->Date : event.Start->DateTime;
        const std::optional<DateTime> end = event.End->Date ? event.End->Date : event.End->DateTime;
        if (!start || !end) {
            continue;
        }
        if (allDay) {
            // The exclusive end is passed on as it is: an event for Monday has Monday as firstDay
            // and Tuesday as lastDay.
            entries.append(Entry(--id, event.Summary, event.Description, start->Date(), end->Date(), true,
                                 static_cast<int>(AppointmentRuleRepetitionEnum::Once), first));
            continue;
        }
        // One that began the evening before the shown days keeps its start.
        const TimedSpan span = ClipTimed(Local(*start, false), Local(*end, false), first.AddDays(-1), days);
        entries.append(Entry(--id, event.Summary, event.Description, span.start, span.end, false,
                             static_cast<int>(AppointmentRuleRepetitionEnum::Once), first));
    }
    return entries;
}

// As with Google, long all-day events become single days. Here the pieces are spans pointing to
// their event, so the events are not copied; the pointers hold because the vector is not changed
// afterwards.
QList<CourseAppointmentAppointmentRuleAggregate>
ScheduleCloudCalendars::FromOutlook(std::vector<OutlookEvent> events, const QList<DateTime>& days)
{
    QList<CourseAppointmentAppointmentRuleAggregate> entries;
    if (days.isEmpty()) {
        return entries;
    }
    const DateTime first = days.first();
    const DateTime stop = AfterShown(days);
    struct Span
    {
        const OutlookEvent* event;
        DateTime start;
        DateTime end;
    };
    std::vector<Span> spans;
    std::vector<Span> copies;
    for (const OutlookEvent& event : events) {
        if (!event.Start || !event.End) {
            continue;
        }
        // Outlook times without a zone are read as UTC and must be local before the tests for
        // midnight below.
        DateTime start = Local(event.Start->DateTime, true);
        DateTime end = Local(event.End->DateTime, true);
        // Applies to timed events too, so unlike with Google an event from the evening before
        // starts at 00:00 of the first shown day.
        if (start < first) {
            start = first;
        }
        // All-day is told by the times: midnight to a later midnight. An event of no length at
        // midnight is treated as timed.
        if (start.TimeOfDay() == TimeSpan() && end.TimeOfDay() == TimeSpan() && start < end) {
            // As for Google: no copies for days after the shown ones.
            if (end > stop) {
                end = std::max(stop, start.AddDays(1));
            }
            // Monday 00:00 to Thursday 00:00 gives 3: two copies for Tuesday and Wednesday, and
            // the span itself is cut to Monday.
            const int days = static_cast<int>((end.Ticks() - start.Ticks()) / TimeSpan::TicksPerDay);
            for (int k = 1; k < days; ++k) {
                copies.push_back({&event, start.AddDays(k), start.AddDays(k + 1)});
            }
            if (days > 1) {
                end = start.AddDays(1);
            }
        } else {
            const TimedSpan span = ClipTimed(start, end, first, days);
            start = span.start;
            end = span.end;
        }
        spans.push_back({&event, start, end});
    }
    std::move(copies.begin(), copies.end(), std::back_inserter(spans));
    int id = 0;
    for (const Span& span : spans) {
        // Tested again on the finished spans: the single days run from midnight to midnight and
        // pass, while an end cut to 23:59:59 makes the entry timed.
        const bool allDay = span.start.TimeOfDay() == TimeSpan() && span.end.TimeOfDay() == TimeSpan() &&
                            span.start < span.end;
        // Outlook entries carry Unknown as their frequency where Google ones carry Once, so code
        // reading it can meet both among cloud entries.
        entries.append(Entry(--id, span.event->Subject, span.event->BodyPreview, span.start, span.end, allDay,
                             static_cast<int>(AppointmentRuleRepetitionEnum::Unknown), first));
    }
    return entries;
}

} // namespace vellora
