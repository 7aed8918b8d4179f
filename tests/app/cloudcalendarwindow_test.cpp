/*
 * Connects the program to a calendar account on a local fake server and follows the events into
 * the week view. The server answers by path, while the test works the menus and dialogs and reads
 * the outcome from the settings, the drawn items and the database. The steps of the one test build
 * on each other: the refresh needs the chosen calendars, and the second sign-in needs the token
 * emptied by the logout, so that its return proves something. The server also keeps the state of
 * the latest sign-in page, which the test hands back in a redirect of its own.
 */
#include "programwindow.h"

#include "fakehttpserver.h"

#include "app/dialogservice.h"
#include "app/webviewbroker.h"
#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "localization/resources.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/schedule/choosecalendarsviewmodel.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::FakeHttpRequest;
using test::FakeHttpResponse;

// The real program over the demo school with a Google account on a fake server on 127.0.0.1: its
// sign-in page, token endpoint, calendar list and events. The clock stands on Wednesday, 4 March
// 2026; each calendar holds one event that day.
class CloudCalendarWindow : public ProgramWindow
{
protected:
    CloudCalendarWindow()
    {
        // Puts the program in the week of the fake events: they start at 15:00+01:00, which is
        // 14:00 UTC on this day.
        DateTime::SetClock([] { return DateTime(2026, 3, 4, 9, 0, 0, 0, DateTimeKind::Utc); });
        server.handler = [this](const FakeHttpRequest& request) { return Answer(request); };
    }
    // The clock is set through a static call and would outlast the fixture, so it is reset here
    // for the tests that follow in the same process.
    ~CloudCalendarWindow() override { DateTime::SetClock({}); }

    // Anything not listed gets a 404, so a wrongly built path shows up as a missing calendar or
    // event instead of passing unnoticed.
    FakeHttpResponse Answer(const FakeHttpRequest& request)
    {
        const QString path = QString::fromUtf8(request.Path());
        const QUrlQuery query(QString::fromUtf8(request.Query()));
        if (path == u"/o/oauth2/v2/auth"_s) {
            // Kept in both modes, because the late redirect can only be built with the state the
            // program sent.
            lastState = query.queryItemValue(u"state"_s);
            // A plain page without a redirect leaves the sign-in open, until the test finishes it
            // through Activate.
            if (!redirectAtOnce) {
                return FakeHttpResponse{200, "<html><body><p>Waiting for the other browser</p></body></html>",
                                        "text/html"};
            }
            // Echoes the state back to the program's own scheme together with a code, as the end
            // of an OAuth sign-in does.
            FakeHttpResponse redirect{302, {}, "text/html"};
            redirect.Headers.append({"Location", "velloraplus.ggllogin:/oauth2redirect?code=c1&state=" +
                                                     lastState.toUtf8() + "&scope=calendar"});
            return redirect;
        }
        // The reply is the same for every code, so finding rt in the settings tells that an
        // exchange took place, not which code was used.
        if (path == u"/oauth2/v4/token"_s) {
            return FakeHttpResponse::Json(R"({"access_token":"at","refresh_token":"rt"})");
        }
        // Two of the ids hold characters that matter in a URL, @ and #. The third calendar is
        // never ticked and has no events path below.
        if (path == u"/calendar/v3/users/me/calendarList"_s) {
            return FakeHttpResponse::Json(
                R"({"items":[{"id":"work@example.org","summary":"Work"},{"id":"family#1","summary":"Family"},{"id":"x","summary":"Sports"}]})");
        }
        const auto event = [](const char* title) {
            return FakeHttpResponse::Json(
                QByteArray(R"({"items":[{"summary":")") + title +
                R"(","start":{"dateTime":"2026-03-04T15:00:00+01:00"},"end":{"dateTime":"2026-03-04T16:00:00+01:00"}}]})");
        };
        // The path is compared in its encoded form. The # of family#1 has to arrive as %23, since
        // a bare one would start the fragment and cut the path off at family.
        if (path == u"/calendar/v3/calendars/work%40example.org/events"_s) {
            return event("Project meeting");
        }
        if (path == u"/calendar/v3/calendars/family%231/events"_s) {
            return event("Dentist");
        }
        return FakeHttpResponse::WithStatus(404);
    }

    void MenuEntry(const QString& text)
    {
        // The entry is waited for because the menu's items may appear only some time after the
        // click.
        Click(Named(u"ScheduleMenuButton"_s));
        Click(WaitForText(text, "QQuickMenuItem", 10000));
    }
    // The titles of the cloud entries the week draws.
    QStringList CloudTitles()
    {
        QStringList titles;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            // Returning here skips the children too, so nothing inside a hidden page or panel is
            // counted.
            if (!item->isVisible()) {
                return;
            }
            // An item without such a property gives a null pointer, so the whole tree can be
            // asked. A title drawn by several items is taken once.
            if (const auto* shown = qvariant_cast<AppointmentViewModel*>(item->property("appointment"));
                shown != nullptr && shown->IsCloudAppointment() && !titles.contains(shown->ScheduleTitle())) {
                titles << shown->ScheduleTitle();
            }
            for (QQuickItem* child : item->childItems()) {
                walk(child);
            }
        };
        walk(window->Window()->contentItem());
        // Sorting makes the result independent of the order in which the items are drawn.
        titles.sort();
        return titles;
    }

    test::FakeHttpServer server;
    // Empty until the first sign-in page is requested, then overwritten by each further one.
    QString lastState;
    bool redirectAtOnce = true;
};

TEST_F(CloudCalendarWindow, ConnectsAGoogleCalendarChoosesTwoAndLogsOut)
{
    Settings().SetIsNavigationPanePinned(true);
    // Both hosts lead to the same server, which tells sign-in, token and calendar requests apart
    // by path alone.
    Settings().SetGoogleAccountsHost(server.BaseUrl());
    Settings().SetGoogleApisHost(server.BaseUrl());
    // Without a registration's client id the sign-in is refused before any page opens.
    Settings().SetGoogleClientIdv2(u"fake-client"_s);
    Settings().SetGoogleClientIdv3(u"fake-client"_s);
    Settings().SetCalendarProvider(3);
    StartUp({1400, 900});
    Click(WithText(LocalizedStrings::Lookup(u"Schedule"_s), "QQuickAbstractButton"));
    ASSERT_TRUE(WaitForPage(u"Views.ScheduleView"_s));

    // Connect: the dialog, the sign-in page in the window, then the choice of calendars.
    MenuEntry(Resources::ConnectToCalendarHeader());
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1; }, 5000));
    Settle();
    ASSERT_NE(Named(u"CalendarProviderBox"_s), nullptr);
    Click(Named(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            // The number of open dialogs would not tell the connect dialog from the chooser, so
            // the top dialog's data decides. There may be no dialog at all between the two, hence
            // the null check.
            return qobject_cast<ChooseCalendarsViewModel*>(
                       Dialogs().TopDialog() ? Dialogs().TopDialog()->DataContext() : nullptr) != nullptr;
        },
        20000))
        << server.Lines().join(u", "_s).toStdString();
    auto* chooser = qobject_cast<ChooseCalendarsViewModel*>(Dialogs().TopDialog()->DataContext());
    // The dialog can be open before its list has arrived, and the boxes exist only once it has.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser->Calendars().size() == 3; }, 5000));
    Settle();
    Click(WaitForText(u"Work"_s, "QQuickCheckBox", 10000));
    Click(WaitForText(u"Family"_s, "QQuickCheckBox", 10000));
    Click(Named(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 5000));
    // Work was ticked first, yet family#1 leads the stored text, so the order is not that of the
    // clicks.
    EXPECT_EQ(Settings().Calendars(), u"family#1|work@example.org"_s);
    EXPECT_EQ(Settings().CalendarRefreshToken(), u"rt"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return CloudTitles().size() == 2; }, 10000))
        << CloudTitles().join(u", "_s).toStdString();
    EXPECT_EQ(CloudTitles(), (QStringList{u"☁ Dentist"_s, u"☁ Project meeting"_s}));

    // Refresh asks the service again; nothing of the calendar reaches the database.
    const size_t before = server.requests.size();
    MenuEntry(Resources::RefreshCalendar());
    // One request for each of the two chosen calendars. The titles were already drawn before the
    // refresh, so waiting for them alone would pass at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests.size() >= before + 2; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return CloudTitles().size() == 2; }, 10000));
    DataService& data = provider.GetRequiredService<DataService>();
    for (const Appointment& stored : data.GetAppointmentsFromDb()) {
        // Compared with the title as the server sends it, without the cloud sign that the week
        // puts in front.
        EXPECT_NE(stored.descriptionShort, u"Dentist"_s);
        EXPECT_NE(stored.descriptionShort, u"Project meeting"_s);
        EXPECT_GT(stored.id, 0);
    }

    // Logging out leaves the lessons only; the choice of calendars stays in the settings.
    MenuEntry(Resources::Logout());
    EXPECT_TRUE(QTest::qWaitFor([this] { return CloudTitles().isEmpty(); }, 10000));
    EXPECT_TRUE(Settings().CalendarRefreshToken().isEmpty());
    EXPECT_EQ(Settings().Calendars(), u"family#1|work@example.org"_s);

    // A sign-in finished in another browser: its redirect comes as a second start of the program.
    redirectAtOnce = false;
    MenuEntry(Resources::ConnectToCalendarHeader());
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1; }, 5000));
    Settle();
    Click(Named(u"PrimaryButton"_s));
    // The state in the settings has to match the one the server received, because the redirects
    // below are checked against it.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !lastState.isEmpty() && Settings().OAuthLoginState() == lastState; }, 20000));
    // A redirect with another state signs nothing in.
    window->Activate({u"velloraplus.ggllogin:/oauth2redirect?code=forged&state=other"_s});
    // A refused redirect gives no signal to wait for, so the test lets time pass and then looks
    // for a token.
    QTest::qWait(3500);
    EXPECT_TRUE(Settings().CalendarRefreshToken().isEmpty());
    window->Activate({u"velloraplus.ggllogin:/oauth2redirect?code=late&state="_s + lastState});
    // The logout emptied the token and the other redirect left it empty, so rt can only come from
    // this one.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Settings().CalendarRefreshToken() == u"rt"_s; }, 10000));
    // The page in the window never redirects by itself in this mode, so the request is cancelled
    // before the test ends.
    provider.GetRequiredService<SignInRequests>().cancel();
    Settle();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora
