/*
 * Checks how the web API answer types are read from JSON, written as JSON and cloned. Hand-written
 * answers go through WebApiJson::Deserialize and single members are compared; Serialize is held to
 * its exact text; the clone test looks at what a copy keeps, drops or refuses. The tests share no
 * state, so their order does not matter.
 */
#include "contracts/googlecalendar.h"
#include "contracts/onenote.h"
#include "contracts/outlookcalendar.h"
#include "contracts/sharepoint.h"

#include <gtest/gtest.h>

using namespace vellora;
using namespace Qt::StringLiterals;

TEST(WebApiJson, MatchesKeysWithoutRegardToCase)
{
    for (const char* text :
         {R"({"items":[{"summary":"A"}],"kind":"calendar#events"})", R"({"ITEMS":[{"SUMMARY":"A"}]})"}) {
        const auto events = WebApiJson::Deserialize<GoogleCalendarEvents>(text);
        ASSERT_TRUE(events && events->Items) << text;
        ASSERT_EQ(events->Items->size(), 1u);
        EXPECT_EQ(events->Items->front().Summary, u"A"_s);
    }
    // Ignoring case does not mean ignoring the prefix: a plain "nextLink" leaves NextLink empty,
    // while "@ODATA.NEXTLINK" below fills it.
    const auto pages =
        WebApiJson::Deserialize<Pages>(R"({"nextLink":"x","value":[{"title":"P","level":1,"order":2}]})");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->NextLink, std::nullopt);
    EXPECT_EQ(pages->Value->front().Order, 2);
    const auto next = WebApiJson::Deserialize<Sections>(R"({"@ODATA.NEXTLINK":"https://next","value":[]})");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->NextLink, u"https://next"_s);
    // An empty array gives a list that is present and has no entries, not a missing one.
    EXPECT_TRUE(next->Value->empty());
}

TEST(WebApiJson, ReadsNestedAnswers)
{
    const auto event = WebApiJson::Deserialize<OutlookCalendarView>(
        R"({"value":[{"subject":"Staff","isAllDay":false,"start":{"dateTime":"2024-03-05T10:00:00.0000000","timeZone":"UTC"},"end":{"dateTime":"2024-03-05T11:30:00.0000000","timeZone":"UTC"},"location":{"displayName":"Room 4"}}]})");
    ASSERT_TRUE(event && event->Value);
    const OutlookEvent& staff = event->Value->front();
    EXPECT_EQ(staff.Start->DateTime, DateTime(2024, 3, 5, 10, 0, 0));
    EXPECT_EQ(staff.Location->DisplayName, u"Room 4"_s);
    const auto notebooks = WebApiJson::Deserialize<Notebooks>(
        R"({"value":[{"displayName":"N","sectionGroups":[{"displayName":"G","sectionGroups":[{"id":"g2"}],"sections":[{"id":"s"}]}]}]})");
    ASSERT_TRUE(notebooks);
    const OneNoteSectionGroup& group = notebooks->Value->front().SectionGroups->front();
    EXPECT_EQ(group.SectionGroups->front().Id, u"g2"_s);
    EXPECT_EQ(group.Sections->front().Id, u"s"_s);
    const auto site =
        WebApiJson::Deserialize<Site>(R"({"id":"1","root":{},"siteCollection":{"hostName":"h"}})");
    ASSERT_TRUE(site);
    // The empty object matters by being there: "root":{} must give a filled optional.
    EXPECT_TRUE(site->Root.has_value());
    EXPECT_EQ(site->SiteCollection->HostName, u"h"_s);
    // A value of the wrong type throws instead of leaving the member empty.
    EXPECT_THROW(WebApiJson::Deserialize<GoogleCalendarList>(R"({"primary":"yes"})"), JsonError);
}

TEST(WebApiJson, WritesDeclaredKeysInOrderWithNulls)
{
    GoogleCalendarEvent event;
    event.Summary = u"Exam"_s;
    // Keys are written as the members are spelled, not in the lower case of the answers above, and
    // unset members appear as null.
    EXPECT_EQ(WebApiJson::Serialize(event),
              R"({"Summary":"Exam","Location":null,"Description":null,"Start":null,"End":null})");
}

TEST(WebApiClone, CopiesWithoutSharing)
{
    GoogleCalendarEvent allDay;
    allDay.Summary = u"Trip"_s;
    allDay.Description = u"long"_s;
    allDay.Start = GoogleCalendarDateTime{std::nullopt, DateTime(2024, 3, 4, 0, 0, 0, 0, DateTimeKind::Utc)};
    allDay.End = GoogleCalendarDateTime{std::nullopt, DateTime(2024, 3, 6)};
    const GoogleCalendarEvent copy = allDay.Clone();
    EXPECT_EQ(copy.Summary, u"Trip"_s);
    // Clone leaves the description out on purpose of this check, though the source has one.
    EXPECT_EQ(copy.Description, std::nullopt);
    EXPECT_EQ(copy.Start->DateTime, std::nullopt);
    EXPECT_EQ(copy.Start->Date, DateTime(2024, 3, 4));
    // The day stays 4 March while its kind changes from Utc to Unspecified.
    EXPECT_EQ(copy.Start->Date->Kind(), DateTimeKind::Unspecified);
    GoogleCalendarEvent noEnd = allDay;
    noEnd.End.reset();
    // A Google event needs an end to be cloned; the Outlook event below is copied without one.
    EXPECT_THROW(noEnd.Clone(), InvalidOperationError);

    OutlookEvent outlook;
    outlook.Subject = u"Staff"_s;
    outlook.IsCancelled = true;
    outlook.Start = OutlookDateTime{DateTime(2024, 3, 5, 10, 0, 0, 0, DateTimeKind::Local), u"W. Europe"_s};
    const OutlookEvent outlookCopy = outlook.Clone();
    EXPECT_TRUE(outlookCopy.IsCancelled);
    EXPECT_EQ(outlookCopy.Location, std::nullopt);
    EXPECT_EQ(outlookCopy.End, std::nullopt);
    EXPECT_EQ(outlookCopy.Start->TimeZone, u"W. Europe"_s);
    // The clock time's kind is dropped here too, but the zone name beside it is kept.
    EXPECT_EQ(outlookCopy.Start->DateTime.Kind(), DateTimeKind::Unspecified);
}
