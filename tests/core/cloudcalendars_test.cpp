/*
 * Checks how two Google calendar readers and one Outlook reader ask for a range of events, follow
 * continuations and keep the result in a file cache. A test puts canned answers into a map keyed
 * by the exact request target, awaits a reader, then looks at the requests the fake server
 * recorded and at the files in the cache folder. A target that is not in the map gets 404, so a
 * wrongly built address fails the read. The readers share one cache, so the tests clear it between
 * readers once an earlier read has stored an entry.
 */
#include "core/cloud/googlecalendarservice.h"
#include "core/cloud/outlookservice.h"

#include "fakehttpserver.h"
#include "syncfakes.h"
#include "waitfor.h"

#include "core/cloud/httptransport.h"
#include "localization/localizedstrings.h"
#include "platform/filecachingservice.h"
#include "platform/webauthenticationservice.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::FakeHttpRequest;
using test::FakeHttpResponse;
using test::FakeHttpServer;
using test::WaitFor;

// Ends a sign-in at once with an empty result; the fixture sets the access tokens itself, so no
// browser is needed.
class NoBroker final : public IWebAuthenticationBroker
{
public:
    QCoro::Task<QString> AuthenticateAsync(const QUrl&, const QUrl&) override { co_return QString(); }
};

// The three calendar readers against one fake server that answers by path; the cache in a
// scratch folder. The tests run in Europe/Berlin.
class CloudCalendars : public ::testing::Test
{
protected:
    // The services are already built when the hosts are set here, so the tests rely on them
    // reading the hosts from the settings at request time.
    void SetUp() override
    {
        LocalizedStrings::SetLanguage(u"en"_s);
        settings.m_GoogleApisHost = server.BaseUrl();
        settings.m_MicrosoftGraphHost = server.BaseUrl();
        // The map is searched anew on each request, so a test can add or replace answers between
        // two reads.
        server.handler = [this](const FakeHttpRequest& request) {
            const QByteArray target = request.Target;
            const auto answer = answers.find(target);
            return answer == answers.end() ? FakeHttpResponse::WithStatus(404) : answer->second;
        };
        // The services are of three types; the casts to their common base let one initializer list
        // hold them.
        for (CloudService* service :
             {static_cast<CloudService*>(&googlev2), static_cast<CloudService*>(&googlev3),
              static_cast<CloudService*>(&outlook)}) {
            service->SetAccessToken(u"token-1"_s);
        }
    }

    // An empty list means that nothing was kept.
    QStringList CacheFiles() const { return QDir(scratch.path()).entryList(QDir::Files); }

    // Both bounds are wall-clock times. In January Berlin is one hour ahead of UTC, so this one
    // goes out as 14 January 23:00 and the next as 21 January 22:59:59.
    const DateTime monday = DateTime(2024, 1, 15);
    const DateTime sunday = DateTime(2024, 1, 21, 23, 59, 59);
    FakeHttpServer server;
    std::map<QByteArray, FakeHttpResponse> answers;
    test::FakeSettings settings;
    WebAuthenticationService web{std::make_shared<NoBroker>()};
    // Members are built from top to bottom and destroyed in reverse, so the folder must stand
    // before the cache that writes into it, and the cache, settings and web service before the
    // readers that use them.
    QTemporaryDir scratch;
    FileCachingService cache{scratch.path()};
    GoogleCalendarServicev2 googlev2{cache, settings, web};
    GoogleCalendarServicev3 googlev3{cache, settings, web};
    OutlookService outlook{cache, settings, web};
};

// Matched byte for byte, so the order of the parameters and the escaped colons count. The bounds
// carry milliseconds and a Z.
constexpr const char* GoogleWeek =
    "/calendar/v3/calendars/primary/events?singleEvents=true"
    "&timeMax=2024-01-21T22%3A59%3A59.000Z&timeMin=2024-01-14T23%3A00%3A00.000Z";
// The same two instants as for Google, but without milliseconds or Z, and with the dollar sign and
// the commas left unescaped.
constexpr const char* OutlookWeek =
    "/v1.0/me/calendarview?$select=subject,start,end,bodyPreview"
    "&startDateTime=2024-01-14T23%3A00%3A00&endDateTime=2024-01-21T22%3A59%3A59&top=100";
// The prefix and the two local bounds stand together with no separator and no provider name, so
// Google and Outlook use the same entry for the same week.
const QString WeekKey = u"cloudschedule2024-01-15T00:00:002024-01-21T23:59:59"_s;

// The shown local days go out in UTC; the entry is kept under the wall-clock key and a second
// read of the week sends nothing.
TEST_F(CloudCalendars, TheWeekIsAskedInUtcOnceAndKeptUnderItsWallClockKey)
{
    // The first event lasts whole days and has only dates; the second has times, with an offset on
    // one and a Z on the other.
    answers[GoogleWeek] = FakeHttpResponse::Json(
        R"({"kind":"calendar#events","items":[{"summary":"Trip","start":{"date":"2024-01-15"},"end":{"date":"2024-01-18"}},
           {"summary":"Call","description":"d","start":{"dateTime":"2024-01-16T09:00:00+01:00"},"end":{"dateTime":"2024-01-16T10:00:00Z"}}]})");
    answers[OutlookWeek] = FakeHttpResponse::Json(
        R"({"value":[{"subject":"Meeting","bodyPreview":"b","start":{"dateTime":"2024-01-16T08:00:00.0000000","timeZone":"UTC"},"end":{"dateTime":"2024-01-16T09:00:00.0000000","timeZone":"UTC"}}]})");

    for (IGoogleCalendarServicev2* google : {static_cast<IGoogleCalendarServicev2*>(&googlev2),
                                             static_cast<IGoogleCalendarServicev2*>(&googlev3)}) {
        server.requests.clear();
        // The previous reader left its entry under the same key; without clearing, this one would
        // answer from it and send no request.
        WaitFor(cache.Clear());
        const std::vector<GoogleCalendarEvent> events = WaitFor(google->GetEvents(monday, sunday));
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].Summary, u"Trip"_s);
        EXPECT_EQ(events[0].Start->Date, DateTime(2024, 1, 15));
        EXPECT_FALSE(events[0].Start->DateTime);
        // 09:00 at an offset of +01:00 is 08:00 in UTC.
        EXPECT_EQ(events[1].Start->DateTime->ToUniversalTime(),
                  DateTime(2024, 1, 16, 8, 0, 0, 0, DateTimeKind::Utc));
        ASSERT_EQ(server.Lines(), QStringList{u"GET "_s + QString::fromLatin1(GoogleWeek)});
        EXPECT_EQ(server.requests[0].Header("authorization"), "Bearer token-1");
        EXPECT_EQ(CacheFiles(), QStringList{FileCachingService::FileNameOf(WeekKey)});
        // The cached form: the members as declared, nulls written.
        const QString cached = WaitFor(cache.GetText(WeekKey));
        // Only the beginning is compared. The plain date 2024-01-15 is stored with a midnight
        // time.
        EXPECT_TRUE(cached.startsWith(
            uR"({"Items":[{"Summary":"Trip","Location":null,"Description":null,"Start":{"DateTime":null,"Date":"2024-01-15T00:00:00"})"_s))
            << cached.toStdString();
        const std::vector<GoogleCalendarEvent> again = WaitFor(google->GetEvents(monday, sunday));
        ASSERT_EQ(again.size(), 2u);
        EXPECT_EQ(again[1].Description, u"d"_s);
        EXPECT_EQ(again[1].Start->DateTime, events[1].Start->DateTime);
        EXPECT_EQ(server.requests.size(), 1u);
    }

    server.requests.clear();
    // Otherwise Outlook would find the entry that Google wrote under this key.
    WaitFor(cache.Clear());
    const std::vector<OutlookEvent> events = WaitFor(outlook.GetEvents(QString(), monday, sunday));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Subject, u"Meeting"_s);
    EXPECT_EQ(server.Lines(), QStringList{u"GET "_s + QString::fromLatin1(OutlookWeek)});
    EXPECT_EQ(CacheFiles(), QStringList{FileCachingService::FileNameOf(WeekKey)});
    const std::vector<OutlookEvent> again = WaitFor(outlook.GetEvents(QString(), monday, sunday));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].Start->DateTime, events[0].Start->DateTime);
    EXPECT_FALSE(again[0].Location);
    EXPECT_EQ(server.requests.size(), 1u);
}

// Monday 21 October is still two hours ahead of UTC, so 00:00 becomes 22:00 of the day before;
// Sunday 23:59:59 is only one hour ahead and becomes 22:59:59. One offset for the whole week would
// miss the prepared answer.
TEST_F(CloudCalendars, BoundsFollowTheClockChangeOfOctober)
{
    // Summer time ends on Sunday 27 October 2024 at 03:00.
    answers["/calendar/v3/calendars/primary/events?singleEvents=true"
            "&timeMax=2024-10-27T22%3A59%3A59.000Z&timeMin=2024-10-20T22%3A00%3A00.000Z"] =
        FakeHttpResponse::Json(R"({"items":[]})");
    EXPECT_TRUE(
        WaitFor(googlev3.GetEvents(DateTime(2024, 10, 21), DateTime(2024, 10, 27, 23, 59, 59))).empty());
    EXPECT_EQ(server.requests.size(), 1u);
    // An empty list is a result and gets an entry, unlike the null answer in
    // NullOrFailedAnswersKeepNothing.
    EXPECT_EQ(CacheFiles(), QStringList{FileCachingService::FileNameOf(
                                u"cloudschedule2024-10-21T00:00:002024-10-27T23:59:59"_s)});
}

TEST_F(CloudCalendars, ACalendarIdIsEscapedInThePathOnly)
{
    // Left as it is, the # would start a fragment and cut the rest off the address. The cache key
    // below holds the id unescaped.
    answers["/calendar/v3/calendars/a%40b%23c/events?singleEvents=true"
            "&timeMax=2024-01-21T22%3A59%3A59.000Z&timeMin=2024-01-14T23%3A00%3A00.000Z"] =
        FakeHttpResponse::Json(R"({"items":[{"summary":"x"}]})");
    answers["/v1.0/me/calendars/a%40b%23c/calendarview?$select=subject,start,end,bodyPreview"
            "&startDateTime=2024-01-14T23%3A00%3A00&endDateTime=2024-01-21T22%3A59%3A59&top=100"] =
        FakeHttpResponse::Json(R"({"value":[]})");
    EXPECT_EQ(WaitFor(googlev2.GetEventsByCalendar(u"a@b#c"_s, monday, sunday)).size(), 1u);
    EXPECT_FALSE(
        WaitFor(cache.GetText(u"cloudschedulea@b#c2024-01-15T00:00:002024-01-21T23:59:59"_s)).isEmpty());
    WaitFor(cache.Clear());
    EXPECT_TRUE(WaitFor(outlook.GetEvents(u"a@b#c"_s, monday, sunday)).empty());
    EXPECT_FALSE(
        WaitFor(cache.GetText(u"cloudschedulea@b#c2024-01-15T00:00:002024-01-21T23:59:59"_s)).isEmpty());
    EXPECT_EQ(server.requests.size(), 2u);
}

// A body of null is valid JSON and gives an empty list without an error, but it leaves no entry,
// so the next read asks the server again.
TEST_F(CloudCalendars, NullOrFailedAnswersKeepNothing)
{
    answers[GoogleWeek] = FakeHttpResponse::Json("null");
    answers[OutlookWeek] = FakeHttpResponse::Json("null");
    EXPECT_TRUE(WaitFor(googlev2.GetEvents(monday, sunday)).empty());
    EXPECT_TRUE(WaitFor(outlook.GetEvents(QString(), monday, sunday)).empty());
    EXPECT_TRUE(CacheFiles().isEmpty());

    answers[GoogleWeek] = FakeHttpResponse::WithStatus(500);
    // The status is 200 here; it is the start without a time that makes the read fail.
    answers[OutlookWeek] = FakeHttpResponse::Json(R"({"value":[{"subject":"x","start":{"dateTime":null}}]})");
    EXPECT_THROW(WaitFor(googlev2.GetEvents(monday, sunday)), HttpRequestError);
    EXPECT_THROW(WaitFor(outlook.GetEvents(QString(), monday, sunday)), Error);
    EXPECT_TRUE(CacheFiles().isEmpty());
}

// Every continuation is read; the cache keeps the whole list and no continuation.
TEST_F(CloudCalendars, EveryPageOfAnEventListIsRead)
{
    // The slash in the token must go out as %2F in the next request.
    answers[GoogleWeek] = FakeHttpResponse::Json(R"({"items":[{"summary":"1"}],"nextPageToken":"p/2"})");
    answers[QByteArray(GoogleWeek) + "&pageToken=p%2F2"] =
        FakeHttpResponse::Json(R"({"items":[{"summary":"2"}]})");
    const QByteArray next = server.BaseUrl().toUtf8() + "/v1.0/me/calendarview?$skiptoken=abc";
    answers[OutlookWeek] =
        FakeHttpResponse::Json(R"({"value":[{"subject":"1"}],"@odata.nextLink":")" + next + R"("})");
    answers["/v1.0/me/calendarview?$skiptoken=abc"] =
        FakeHttpResponse::Json(R"({"value":[{"subject":"2"}]})");

    const std::vector<GoogleCalendarEvent> google = WaitFor(googlev3.GetEvents(monday, sunday));
    ASSERT_EQ(google.size(), 2u);
    EXPECT_EQ(google[1].Summary, u"2"_s);
    EXPECT_FALSE(WaitFor(cache.GetText(WeekKey)).contains(u"p/2"_s));
    WaitFor(cache.Clear());
    const std::vector<OutlookEvent> outlookEvents = WaitFor(outlook.GetEvents(QString(), monday, sunday));
    ASSERT_EQ(outlookEvents.size(), 2u);
    EXPECT_EQ(outlookEvents[1].Subject, u"2"_s);
    // Two pages from each provider.
    EXPECT_EQ(server.requests.size(), 4u);

    // A continuation elsewhere gets no token.
    WaitFor(cache.Clear());
    answers[OutlookWeek] =
        FakeHttpResponse::Json(R"({"value":[],"@odata.nextLink":"https://elsewhere.example/v1.0/x"})");
    // The first page was read without trouble, yet the read throws instead of returning a part of
    // the list.
    EXPECT_THROW(WaitFor(outlook.GetEvents(QString(), monday, sunday)), Error);
    EXPECT_TRUE(CacheFiles().isEmpty());
}

// A continuation that names another host, however it is spelt, is not followed with the token.
TEST_F(CloudCalendars, AContinuationNeverTakesTheTokenElsewhere)
{
    FakeHttpServer elsewhere;
    // The other server gives a valid empty page, so a reader that followed the link would succeed
    // and fail the EXPECT_THROW below.
    elsewhere.handler = [](const FakeHttpRequest&) { return FakeHttpResponse::Json(R"({"value":[]})"); };
    const QByteArray other = "127.0.0.1:" + QByteArray::number(elsewhere.Port()) + "/v1.0/me/calendarview";
    const QByteArray base = server.BaseUrl().toUtf8() + "/v1.0/";
    // The first spelling begins with the own base address, so comparing only the beginning would
    // accept it. The others leave out the scheme, write it in capitals or name the other server
    // plainly.
    for (const QByteArray& link : {base + "//" + other, "//" + other, "HTTP://" + other, "http://" + other}) {
        SCOPED_TRACE(link.toStdString());
        WaitFor(cache.Clear());
        answers[OutlookWeek] = FakeHttpResponse::Json(R"({"value":[],"@odata.nextLink":")" + link + R"("})");
        EXPECT_THROW(WaitFor(outlook.GetEvents(QString(), monday, sunday)), Error);
        EXPECT_TRUE(elsewhere.requests.empty());
        // Keeps a request caught for one spelling from being counted against the next.
        elsewhere.requests.clear();
    }
}

TEST_F(CloudCalendars, CalendarListsAndProviderFaces)
{
    answers["/calendar/v3/users/me/calendarList"] = FakeHttpResponse::Json(
        R"({"items":[{"id":"p@x","summary":"Mine","primary":true},{"id":"h","summary":"Holidays"}]})");
    // An answer without a value member counts as no calendars.
    answers["/v1.0/me/calendars"] = FakeHttpResponse::Json("{}");
    const std::vector<GoogleCalendarList> google = WaitFor(googlev2.GetCalendars());
    ASSERT_EQ(google.size(), 2u);
    EXPECT_TRUE(google[0].Primary);
    EXPECT_EQ(google[1].Id, u"h"_s);
    EXPECT_TRUE(WaitFor(outlook.GetCalendars()).empty());
    // Calendar lists are not cached; only events are.
    EXPECT_TRUE(CacheFiles().isEmpty());

    EXPECT_EQ(googlev2.CloudProvider(), CloudProviderKind::GoogleDriveLegacy);
    EXPECT_EQ(googlev3.CloudProvider(), CloudProviderKind::GoogleDrive);
    EXPECT_EQ(outlook.CloudProvider(), CloudProviderKind::MicrosoftOneDrive);
    EXPECT_EQ(googlev2.DisplayName(), u"Sign in with Google account (deprecated)"_s);
    EXPECT_EQ(googlev3.DisplayName(), u"Sign in with Google account"_s);
    EXPECT_EQ(outlook.DisplayName(), u"Sign in with Microsoft account"_s);
    // The service is its own sign-in object; the cast makes both sides pointers to the same base.
    EXPECT_EQ(&googlev3.OAuth(), static_cast<IOAuthService*>(&googlev3));
}

} // namespace
} // namespace vellora
