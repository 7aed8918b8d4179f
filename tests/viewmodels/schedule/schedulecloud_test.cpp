/*
 * Checks how Google and Outlook calendar events become schedule entries, and how the cloud part of
 * the schedule signs in, loads, caches and logs out. The conversion tests are pure: small builders
 * make events, FromGoogle or FromOutlook turns them into entries for a list of shown days, and the
 * results are compared in the order they come back. The later tests build the cloud object over
 * fakes held by one fixture, so settings, cache and recorded requests are shared between the
 * object and the assertions. Expected clock times assume that the local zone is Berlin, one hour
 * ahead of UTC in January.
 */
#include "calendarfakes.h"
#include "schedulefixture.h"

#include "viewmodels/schedule/choosecalendarsviewmodel.h"
#include "viewmodels/schedule/schedulecloudcalendars.h"

#include "contracts/icalendarproviders.h"
#include "contracts/inetworkservice.h"
#include "contracts/ioauthloginservice.h"
#include "contracts/ioauthservice.h"
#include "contracts/itoastservice.h"
#include "contracts/iwebauthenticationservice.h"
#include "contracts/platformerrors.h"
#include "platform/filecachingservice.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Fills just the date half of Google's start and end; the empty time half is what marks the event
// as all-day. The end is exclusive, so 10 January to 16 January covers the 15th as its last day.
GoogleCalendarEvent AllDay(const char* title, DateTime first, DateTime endExclusive)
{
    GoogleCalendarEvent event;
    event.Summary = QString::fromUtf8(title);
    event.Start = GoogleCalendarDateTime{std::nullopt, first};
    event.End = GoogleCalendarDateTime{std::nullopt, endExclusive};
    return event;
}

// The counterpart of AllDay: the time half is filled and the date half stays empty, so the
// conversion treats the event as timed even if both times are midnight.
GoogleCalendarEvent Timed(const char* title, DateTime start, DateTime end)
{
    GoogleCalendarEvent event;
    event.Summary = QString::fromUtf8(title);
    event.Start = GoogleCalendarDateTime{start, std::nullopt};
    event.End = GoogleCalendarDateTime{end, std::nullopt};
    return event;
}

// The zone text is "UTC" for each event, but the kind of the DateTime matters too. Tests that pass
// times marked Local expect them to be taken as local, while unmarked times are expected to be
// shifted from UTC.
OutlookEvent Outlook(const char* subject, DateTime start, DateTime end)
{
    OutlookEvent event;
    event.Subject = QString::fromUtf8(subject);
    event.Start = OutlookDateTime{start, u"UTC"_s};
    event.End = OutlookDateTime{end, u"UTC"_s};
    return event;
}

// Monday 15 January 2024 to Sunday 21 January, the days a week view shows.
QList<DateTime> Week()
{
    QList<DateTime> days;
    for (int i = 0; i < 7; ++i) {
        days << DateTime(2024, 1, 15).AddDays(i);
    }
    return days;
}

// The fields most assertions compare. The end time is not among them, so the test of clipped timed
// events reads the appointment directly.
struct Shown
{
    QString title;
    DateTime firstDay;
    DateTime lastDay;
    TimeSpan start;
    bool allDay;
};

// Keeps the order of the entries, because the tests address them by index. A missing short
// description becomes an empty title instead of failing.
std::vector<Shown> ShownOf(const QList<CourseAppointmentAppointmentRuleAggregate>& entries)
{
    std::vector<Shown> shown;
    for (const auto& entry : entries) {
        shown.push_back({entry.Appointment.descriptionShort.value_or(QString()), entry.Appointment.firstDay,
                         entry.Appointment.lastDay, entry.Appointment.startTime, entry.Appointment.isAllDay});
    }
    return shown;
}

TEST(CloudEntries, AllDayEventsAreClampedAndSplitIntoDays)
{
    const DateTime monday(2024, 1, 15);
    // Trip covers the 15th, 16th and 17th and gives three entries. Fair began on the 10th but
    // touches the week on the 15th alone, so it gives one. Late is timed and stays whole, which
    // makes five.
    const auto google = ScheduleCloudCalendars::FromGoogle(
        {AllDay("Trip", monday, DateTime(2024, 1, 18)),
         AllDay("Fair", DateTime(2024, 1, 10), DateTime(2024, 1, 16)),
         Timed("Late", DateTime(2024, 1, 14, 22, 0, 0, 0, DateTimeKind::Utc),
               DateTime(2024, 1, 15, 9, 0, 0, 0, DateTimeKind::Utc))},
        Week());
    const std::vector<Shown> googleShown = ShownOf(google);
    // An assertion that stops the test, since the indexes below would otherwise read past the end
    // of the vector.
    ASSERT_EQ(googleShown.size(), 5u);
    // The loaded events first, then the copies of the days after the first.
    EXPECT_EQ(googleShown[0].firstDay, monday);
    // The last day of an all-day entry is exclusive: an entry for Monday the 15th carries the
    // 16th.
    EXPECT_EQ(googleShown[0].lastDay, monday.AddDays(1));
    EXPECT_TRUE(googleShown[0].allDay);
    EXPECT_EQ(googleShown[1].firstDay, monday);
    EXPECT_EQ(googleShown[1].title, u"Fair"_s);
    // A timed event that began before the week keeps its start, in local time.
    EXPECT_EQ(googleShown[2].firstDay, DateTime(2024, 1, 14));
    // 22:00 UTC on the 14th is 23:00 in Berlin, still on the 14th, so the date stays and just the
    // clock time moves.
    EXPECT_EQ(googleShown[2].start, TimeSpan(23, 0, 0));
    EXPECT_FALSE(googleShown[2].allDay);
    // Indexes 3 and 4 are Trip's copies for the 16th and 17th. They follow Late although they
    // belong to the first event, because copies are appended after all three loaded events.
    EXPECT_EQ(googleShown[3].firstDay, monday.AddDays(1));
    EXPECT_EQ(googleShown[3].title, u"Trip"_s);
    EXPECT_EQ(googleShown[4].firstDay, monday.AddDays(2));

    const auto outlook = ScheduleCloudCalendars::FromOutlook(
        {Outlook("Course", DateTime(2024, 1, 16), DateTime(2024, 1, 19)),
         // 23:30 UTC is already Wednesday in Berlin.
         Outlook("Night", DateTime(2024, 1, 16, 23, 30, 0), DateTime(2024, 1, 17, 1, 0, 0)),
         Outlook("Overnight", DateTime(2024, 1, 14, 20, 0, 0), DateTime(2024, 1, 15, 7, 0, 0))},
        Week());
    // Three events give three entries here: none of them counts as all-day, so none is split into
    // days.
    const std::vector<Shown> outlookShown = ShownOf(outlook);
    ASSERT_EQ(outlookShown.size(), 3u);
    // Zone-less Outlook times are UTC: midnight UTC is 01:00 in Berlin, so no whole days.
    EXPECT_FALSE(outlookShown[0].allDay);
    // 23:30 UTC on the 16th plus one hour is 00:30 on the 17th, so both the day and the time must
    // change.
    EXPECT_EQ(outlookShown[1].firstDay, DateTime(2024, 1, 17));
    EXPECT_EQ(outlookShown[1].start, TimeSpan(0, 30, 0));
    // Overnight starts at 21:00 local time on Sunday the 14th, but Outlook entries are clipped to
    // the start of the week, Monday at 00:00. Google's Late above keeps its Sunday start in the
    // same situation.
    EXPECT_EQ(outlookShown[2].firstDay, DateTime(2024, 1, 15));
    EXPECT_EQ(outlookShown[2].start, TimeSpan());

    // Whole local days given with their offset split into days.
    const auto days = ScheduleCloudCalendars::FromOutlook(
        {Outlook("Course", DateTime(2024, 1, 16).SpecifyKind(DateTimeKind::Local),
                 DateTime(2024, 1, 19).SpecifyKind(DateTimeKind::Local)),
         Outlook("One", DateTime(2024, 1, 20).SpecifyKind(DateTimeKind::Local),
                 DateTime(2024, 1, 21).SpecifyKind(DateTimeKind::Local))},
        Week());
    const std::vector<Shown> dayShown = ShownOf(days);
    // Course covers the 16th, 17th and 18th, and One covers the 20th: three entries and one.
    ASSERT_EQ(dayShown.size(), 4u);
    EXPECT_TRUE(dayShown[0].allDay);
    EXPECT_EQ(dayShown[0].lastDay, DateTime(2024, 1, 17));
    EXPECT_TRUE(dayShown[1].allDay);
    // Index 1 is One, because loaded events come before copies; indexes 2 and 3 are the remaining
    // days of Course.
    EXPECT_EQ(dayShown[2].firstDay, DateTime(2024, 1, 17));
    EXPECT_EQ(dayShown[3].firstDay, DateTime(2024, 1, 18));

    // Ids below zero and distinct, so no stored appointment answers for them.
    QSet<int> ids;
    for (const auto& entry : google + outlook + days) {
        EXPECT_LT(entry.Appointment.id, 0);
        EXPECT_TRUE(entry.IsCloud);
        // Date is the first day of the shown week for every entry here, even for copies whose own
        // first day is later. The day an entry belongs to has to be read from firstDay.
        EXPECT_EQ(entry.Date, DateTime(2024, 1, 15));
        ids.insert(entry.Appointment.id);
    }
    // Twelve entries from three calls share five ids, as many as the largest call returns.
    // Numbering starts again with each call, so an id tells entries apart within one result, not
    // between results.
    EXPECT_EQ(ids.size(), 5);
    EXPECT_EQ(google.size() + outlook.size() + days.size(), 12);
}

// All-day events that reach far beyond the shown week (a broken or hostile calendar answer) give
// an entry for each shown day they cover and none for the days after the week: an end in 4048
// would otherwise become some 740,000 entries.
TEST(CloudEntries, AllDayEventsFarBeyondTheWeekGiveOnlyItsDays)
{
    // Monday 13 January 2025 to Sunday 19 January, so day numbers alone identify the shown days.
    QList<DateTime> week;
    for (int i = 0; i < 7; ++i) {
        week << DateTime(2025, 1, 13).AddDays(i);
    }
    // One event with the days it must produce; the same row is run through both providers.
    struct Case
    {
        const char* name;
        DateTime first;
        DateTime endExclusive;
        std::vector<int> shownDays; // the days of January 2025 with an entry
    };
    // The rows cover an end far outside, both ends outside, an end just past Sunday, and a single
    // day. In the third, 17 January to an exclusive 22 January would be five days, but the 20th
    // and 21st lie after the week, which leaves 17, 18 and 19.
    const Case cases[] = {
        {"to 4048", DateTime(2025, 1, 15), DateTime(4048, 1, 18), {15, 16, 17, 18, 19}},
        {"from 1900 to 9999", DateTime(1900, 1, 1), DateTime(9999, 12, 31), {13, 14, 15, 16, 17, 18, 19}},
        {"past the week's end", DateTime(2025, 1, 17), DateTime(2025, 1, 22), {17, 18, 19}},
        {"one day", DateTime(2025, 1, 13), DateTime(2025, 1, 14), {13}},
    };
    // Reduces entries to day numbers and checks on the way that each is all-day and exactly one
    // day long.
    const auto daysOf = [](const QList<CourseAppointmentAppointmentRuleAggregate>& entries) {
        std::vector<int> days;
        for (const Shown& shown : ShownOf(entries)) {
            EXPECT_TRUE(shown.allDay);
            EXPECT_EQ(shown.lastDay, shown.firstDay.AddDays(1));
            // A day outside January 2025 becomes -1, so that for instance 15 February cannot pass
            // for 15 January.
            days.push_back(shown.firstDay.Year() == 2025 && shown.firstDay.Month() == 1 ? shown.firstDay.Day()
                                                                                        : -1);
        }
        return days;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(daysOf(ScheduleCloudCalendars::FromGoogle({AllDay("G", c.first, c.endExclusive)}, week)),
                  c.shownDays);
        // The local kind is needed here: unmarked midnights would be read as UTC, become 01:00 in
        // Berlin and no longer count as whole days.
        EXPECT_EQ(daysOf(ScheduleCloudCalendars::FromOutlook(
                      {Outlook("O", c.first.SpecifyKind(DateTimeKind::Local),
                               c.endExclusive.SpecifyKind(DateTimeKind::Local))},
                      week)),
                  c.shownDays);
    }
    // An event that begins long after the week stays one entry of its first day.
    const auto later = ShownOf(
        ScheduleCloudCalendars::FromGoogle({AllDay("G", DateTime(3000, 1, 1), DateTime(4048, 1, 1))}, week));
    // The start is not pulled back into the week, and the thousand years up to the end produce no
    // copies.
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].firstDay, DateTime(3000, 1, 1));
}

// Timed events too: one from 1900 to 9999 would otherwise reach the week's layout as an item of
// some three million days. Google's zone-less times are local, Outlook's given here as local too.
TEST(CloudEntries, TimedEventsFarBeyondTheWeekAreClippedToIt)
{
    QList<DateTime> week;
    for (int i = 0; i < 7; ++i) {
        week << DateTime(2025, 1, 13).AddDays(i);
    }
    // The last second of the week. Clipped events end here and not at Monday 00:00, which would
    // already belong to the next week.
    const DateTime sundayEnd = DateTime(2025, 1, 19) + TimeSpan(0, 23, 59, 59);
    // The first moment is given per provider because the two clip differently before the week; the
    // last moment is the same for both.
    struct Case
    {
        const char* name;
        DateTime start;
        DateTime end;
        DateTime googleFirst; // first day and start time as shown
        DateTime outlookFirst;
        DateTime last; // last day and end time as shown
    };
    // Google events may begin up to one day before the week: the one from 1900 is cut to Sunday
    // the 12th at 00:00, and the one from 20:00 on the 12th stays as it is. Outlook cuts both to
    // Monday the 13th at 00:00. An event starting after the week ends at 23:59:59 on its own first
    // day.
    const Case cases[] = {
        {"from 1900 to 9999", DateTime(1900, 1, 1, 10, 0, 0), DateTime(9999, 12, 31, 11, 0, 0),
         DateTime(2025, 1, 12), DateTime(2025, 1, 13), sundayEnd},
        {"to 4048", DateTime(2025, 1, 15, 10, 0, 0), DateTime(4048, 1, 18, 11, 0, 0),
         DateTime(2025, 1, 15, 10, 0, 0), DateTime(2025, 1, 15, 10, 0, 0), sundayEnd},
        {"overnight into the next week", DateTime(2025, 1, 19, 22, 0, 0), DateTime(2025, 1, 20, 7, 0, 0),
         DateTime(2025, 1, 19, 22, 0, 0), DateTime(2025, 1, 19, 22, 0, 0), sundayEnd},
        {"within the week", DateTime(2025, 1, 14, 8, 0, 0), DateTime(2025, 1, 16, 9, 30, 0),
         DateTime(2025, 1, 14, 8, 0, 0), DateTime(2025, 1, 14, 8, 0, 0), DateTime(2025, 1, 16, 9, 30, 0)},
        {"from the evening before", DateTime(2025, 1, 12, 20, 0, 0), DateTime(2025, 1, 13, 7, 0, 0),
         DateTime(2025, 1, 12, 20, 0, 0), DateTime(2025, 1, 13), DateTime(2025, 1, 13, 7, 0, 0)},
        {"long after the week", DateTime(3000, 1, 1, 10, 0, 0), DateTime(4048, 1, 1, 11, 0, 0),
         DateTime(3000, 1, 1, 10, 0, 0), DateTime(3000, 1, 1, 10, 0, 0),
         DateTime(3000, 1, 1) + TimeSpan(0, 23, 59, 59)},
    };
    // Splits each expected moment into day and time of day, the way an appointment stores them.
    // The size assertion leaves just this lambda, so the remaining rows still run.
    const auto check = [](const QList<CourseAppointmentAppointmentRuleAggregate>& entries,
                          const DateTime& first, const DateTime& last) {
        ASSERT_EQ(entries.size(), 1);
        const Appointment& a = entries.first().Appointment;
        EXPECT_FALSE(a.isAllDay);
        EXPECT_EQ(a.firstDay, first.Date());
        EXPECT_EQ(a.startTime, first.TimeOfDay());
        EXPECT_EQ(a.lastDay, last.Date());
        EXPECT_EQ(a.endTime, last.TimeOfDay());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check(ScheduleCloudCalendars::FromGoogle({Timed("G", c.start, c.end)}, week), c.googleFirst, c.last);
        // Marked as local so that both providers receive the same moments; otherwise Outlook's
        // would shift by an hour.
        check(ScheduleCloudCalendars::FromOutlook({Outlook("O", c.start.SpecifyKind(DateTimeKind::Local),
                                                           c.end.SpecifyKind(DateTimeKind::Local))},
                                                  week),
              c.outlookFirst, c.last);
    }
}

// Supplies the cloud object with fakes for sign-in, network and calendars, but with a real file
// cache in a temporary folder, so the tests can look up which cached texts survive.
class ScheduleCloudTest : public ScheduleTest
{
protected:
    // Each call gives a new object over the same fakes and settings, so state kept in the settings
    // carries over from one object to the next within a test.
    std::unique_ptr<ScheduleCloudCalendars> NewCloud()
    {
        ScheduleCloudServices services{settings, login,        web,    cache,     network,
                                       dialogs,  messageBoxes, toasts, messenger, outlookFake,
                                       googlev2, googlev3,     {}};
        // Builds a fresh chooser each time it is called. The lambda captures the fixture, so the
        // cloud object must not outlive the test.
        services.chooseCalendars = [this] {
            return std::make_unique<ChooseCalendarsViewModel>(
                ChooseCalendarsServices{settings, &outlookFake, &googlev2, &googlev3});
        };
        return std::make_unique<ScheduleCloudCalendars>(services);
    }

    // Must stay above the cache: members are initialised in the order of declaration, and the
    // cache takes its path from this folder.
    QTemporaryDir scratch;
    FileCachingService cache{scratch.path()};
    FakeCalendarLogin login{settings};
    NoWebSignIn web;
    SwitchableNetwork network;
    ToastRecorder toasts;
    FakeOutlookCalendar outlookFake;
    // Two separate Google fakes, so a test can tell which of the two providers was asked.
    FakeGoogleCalendar googlev2{CloudProviderKind::GoogleDriveLegacy};
    FakeGoogleCalendar googlev3{CloudProviderKind::GoogleDrive};
};

TEST_F(ScheduleCloudTest, LoadsTheChosenCalendarsOrThePrimaryOne)
{
    // The stored provider number picks the fake: in these tests 3 leads to googlev3, 1 to googlev2
    // and 0 to Outlook.
    settings.m_CalendarProvider = 3;
    settings.m_CalendarRefreshToken = u"refresh"_s;
    // The empty id stands for the primary calendar, the one asked for when no calendar has been
    // chosen.
    googlev3.events[QString()] = {AllDay("Primary", DateTime(2024, 1, 15), DateTime(2024, 1, 16))};
    googlev3.events[u"a"_s] = {AllDay("A", DateTime(2024, 1, 15), DateTime(2024, 1, 16))};
    googlev3.events[u"b"_s] = {AllDay("B", DateTime(2024, 1, 15), DateTime(2024, 1, 16))};
    auto cloud = NewCloud();
    EXPECT_TRUE(cloud->IsConnected());

    EXPECT_EQ(ShownOf(Await(cloud->GetCloudAppointments(Week())))[0].title, u"Primary"_s);
    // The request runs from the first shown day at 00:00 to the last at 23:59:59, and the empty
    // part before the first bar is the id of the primary calendar.
    EXPECT_EQ(googlev3.asked, QStringList{u"|2024-01-15 00:00:00|2024-01-21 23:59:59"_s});

    googlev3.asked.clear();
    // The empty part between the two bars must be skipped. Taken as an id, it would ask for the
    // primary calendar as a third request.
    settings.m_Calendars = u"a||b"_s;
    const auto shown = ShownOf(Await(cloud->GetCloudAppointments(Week())));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, u"B"_s);
    EXPECT_EQ(googlev3.asked.size(), 2);
    EXPECT_TRUE(googlev2.asked.isEmpty());

    // The settings change under the same cloud object, so the provider has to be looked up at each
    // load and not kept from construction.
    settings.m_CalendarProvider = 0;
    settings.m_Calendars.clear();
    outlookFake.events = {Outlook("Meeting", DateTime(2024, 1, 16, 8, 0, 0), DateTime(2024, 1, 16, 9, 0, 0))};
    // 08:00 UTC is shown as 09:00 in Berlin.
    EXPECT_EQ(ShownOf(Await(cloud->GetCloudAppointments(Week())))[0].start, TimeSpan(9, 0, 0));
    EXPECT_EQ(outlookFake.asked, QStringList{QString()});
    EXPECT_TRUE(toasts.shown.isEmpty());
}

TEST_F(ScheduleCloudTest, AFailedLoadIsToldAndShowsNothing)
{
    settings.m_CalendarProvider = 1;
    settings.m_CalendarRefreshToken = u"refresh"_s;
    googlev2.fail = true;
    auto cloud = NewCloud();
    // The provider's error does not reach the caller: the wait ends normally with an empty list,
    // and the toast is what tells of the failure.
    EXPECT_TRUE(Await(cloud->GetCloudAppointments(Week())).isEmpty());
    EXPECT_EQ(
        toasts.shown,
        QStringList{
            u"Loading of cloud appointments failed|vellora::NotSupportedError: The calendar is gone."_s});
}

TEST_F(ScheduleCloudTest, AnotherProviderForgetsTheChosenCalendars)
{
    settings.m_CalendarProvider = 3;
    settings.m_Calendars = u"a|b"_s;
    auto cloud = NewCloud();
    // The index in the list is not the stored number: 3 in the settings is index 2, while 0 is 0
    // in both.
    EXPECT_EQ(cloud->SelectedProviderIndex(), 2);
    // Selecting the provider that is already selected must not count as a change, or the chosen
    // calendars would be lost.
    cloud->SetSelectedProviderIndex(2);
    EXPECT_EQ(settings.m_Calendars, u"a|b"_s);
    // Calendar ids belong to one provider, so they are cleared together with the switch.
    cloud->SetSelectedProviderIndex(0);
    EXPECT_EQ(settings.m_CalendarProvider, 0);
    EXPECT_TRUE(settings.m_Calendars.isEmpty());
    // Compares addresses to show that it is the very fake; the cast gives both pointers the same
    // interface type.
    EXPECT_EQ(&cloud->SelectedProvider(), static_cast<ICalendarProvider*>(&outlookFake));
}

// Connect, choose, refresh and log out as the menu runs them; the cache holds only what is shown.
TEST_F(ScheduleCloudTest, ConnectChooseRefreshAndLogOut)
{
    // A provider is set but no refresh token, hence not connected: connecting is offered and
    // refreshing is not.
    settings.m_CalendarProvider = 3;
    googlev3.calendars = {GoogleCalendarList{u"w"_s, u"Work"_s, {}, false},
                          GoogleCalendarList{u"h"_s, u"Holidays"_s, {}, false}};
    auto cloud = NewCloud();
    EXPECT_FALSE(cloud->IsConnected());
    EXPECT_TRUE(cloud->ConnectToCalendarCommand()->canExecute());
    EXPECT_FALSE(cloud->RefreshCalendarCommand()->canExecute());
    // Tells the cloud object which days are on screen; the refresh further down clears the cached
    // texts of this week.
    cloud->NoteShownDays(Week());

    // Two cached texts, one with the prefix of the cloud schedule and one without, to show that
    // clearing goes by prefix.
    Await(cache.InsertText(u"cloudschedule-old"_s, u"x"_s));
    Await(cache.InsertText(u"onenotenotebooks"_s, u"kept"_s));
    // The connect dialog, then the chooser with "Holidays" ticked.
    dialogs.fill = [](QObject* content) {
        // The handler is called for the connect dialog as well; the cast gives null there, and
        // nothing is filled in.
        if (auto* chooser = qobject_cast<ChooseCalendarsViewModel*>(content)) {
            Await(chooser->LoadCalendars());
            ASSERT_EQ(chooser->Calendars().size(), 2);
            // The provider listed Work first, yet Holidays stands at the top of the chooser, so
            // the index does not follow the provider's order.
            EXPECT_EQ(chooser->Calendars()[0]->Title(), u"Holidays"_s);
            chooser->Calendars()[0]->SetIsSelected(true);
        }
    };
    // Connecting opens the chooser by itself once signed in.
    Await(cloud->ConnectToCalendarCommand()->ExecuteAsync());
    // Waiting for the connect command does not cover the chooser it opens. Events are processed
    // until that command ends; otherwise the checks below could run before the choice is stored.
    while (cloud->ChooseCalendarsCommand()->running()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(login.logins, 1);
    EXPECT_TRUE(cloud->IsConnected());
    EXPECT_EQ(settings.m_Calendars, u"h"_s);
    // A text that is no longer cached reads as an empty string.
    EXPECT_EQ(Await(cache.GetText(u"cloudschedule-old"_s)), QString());
    EXPECT_EQ(Await(cache.GetText(u"onenotenotebooks"_s)), u"kept"_s);
    for (LoginCause cause : login.causes) {
        EXPECT_EQ(cause, LoginCause::Calendar);
    }

    // The key is made of the prefix, the calendar id "h", and the first and last moment of the
    // week. The same id with the following week makes the second key.
    const QString key = u"cloudscheduleh2024-01-15T00:00:002024-01-21T23:59:59"_s;
    Await(cache.InsertText(key, u"{}"_s));
    Await(cache.InsertText(u"cloudscheduleh2024-01-22T00:00:002024-01-28T23:59:59"_s, u"{}"_s));
    // Refreshing drops the shown week and leaves the following one; logging out below drops that
    // one too.
    Await(cloud->RefreshCalendarCommand()->ExecuteAsync());
    EXPECT_EQ(Await(cache.GetText(key)), QString());
    EXPECT_EQ(Await(cache.GetText(u"cloudscheduleh2024-01-22T00:00:002024-01-28T23:59:59"_s)), u"{}"_s);

    Await(cloud->DisconnectFromCalendarCommand()->ExecuteAsync());
    EXPECT_FALSE(cloud->IsConnected());
    EXPECT_TRUE(settings.m_CalendarRefreshToken.isEmpty());
    EXPECT_EQ(Await(cache.GetText(u"cloudscheduleh2024-01-22T00:00:002024-01-28T23:59:59"_s)), QString());
    EXPECT_TRUE(cloud->ConnectToCalendarCommand()->canExecute());
}

TEST_F(ScheduleCloudTest, NoInternetStartsNoSignIn)
{
    network.up = false;
    auto cloud = NewCloud();
    // The missing connection is told in one message box, and the sign-in is not reached.
    Await(cloud->ConfirmConnectionToCalendar());
    EXPECT_EQ(login.logins, 0);
    EXPECT_EQ(messageBoxes.shown.size(), 1);
}

TEST_F(ScheduleCloudTest, AHandedOverRedirectSignsInOnlyWhenTheSignInTakesIt)
{
    for (bool continues : {false, true}) {
        login.continues = continues;
        // The second round would otherwise start with the token of an earlier sign-in and look
        // connected whatever the redirect did.
        settings.m_CalendarRefreshToken.clear();
        auto cloud = NewCloud();
        Await(cloud->ContinueBrowserLogin(u"velloraplus://msftlogin?code=c"_s));
        EXPECT_EQ(cloud->IsConnected(), continues);
        EXPECT_EQ(login.causes.back(), LoginCause::Calendar);
    }
    // Another sign-in's redirect does not end the one that waits.
    web.parses = false;
    // Emptied so that the check below proves the login service was not asked at all. The fake
    // login would still accept, as the loop left it, so the refusal comes from the step before it.
    login.causes.clear();
    settings.m_CalendarRefreshToken.clear();
    auto cloud = NewCloud();
    Await(cloud->ContinueBrowserLogin(u"velloraplus://msftlogin?code=c&state=other"_s));
    EXPECT_FALSE(cloud->IsConnected());
    EXPECT_TRUE(login.causes.empty());
}

TEST_F(ScheduleCloudTest, ThePageMenuHasTheFourCalendarEntries)
{
    auto cloud = NewCloud();
    ScheduleServices services = Schedule();
    // The view model gets a plain pointer. The cloud object is declared before it and so is
    // destroyed after it.
    services.outsideEntries = cloud.get();
    ScheduleViewModel schedule(services);
    QObject owner;
    QStringList headers;
    for (MenuItemViewModel* item : schedule.MenuItems(&owner)) {
        headers << item->Header();
    }
    // Compares the order as well: the four calendar entries stand together between two separators.
    EXPECT_EQ(headers, (QStringList{u"Accept days"_s, u"Cancel days"_s, u"-"_s,
                                    u"Retrieve appointments from a cloud service"_s, u"Choose calendars"_s,
                                    u"Refresh appointments from cloud service"_s, u"Logout"_s, u"-"_s,
                                    u"Schedule options"_s}));
}

} // namespace
} // namespace vellora::test
