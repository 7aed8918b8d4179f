// Paging the schedule week by week through the school year (40 weeks of the school-year database):
// the time from the next-page command to the laid-out week, and the share of it spent reading the
// store, wrapping the entries in view models and laying them out; and the same with a connected
// Google calendar of 50 events a week on a fake server on 127.0.0.1, fetching and then cached.
#include "calendar-control/calendarlayout.h"
#include "calendarfakes.h"
#include "core/cloud/googlecalendarservice.h"
#include "core/commandservice.h"
#include "core/eventcreatorservice.h"
#include "fakehttpserver.h"
#include "fakenavigation.h"
#include "fakesettings.h"
#include "nullshellservices.h"
#include "platform/filecachingservice.h"
#include "platform/webauthenticationservice.h"
#include "schoolyearpages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/schedule/schedulecloudcalendars.h"
#include "viewmodels/schedule/schedulepaging.h"
#include "viewmodels/schedule/scheduleviewmodel.h"
#include "viewmodels/schedule/scheduleweekmodel.h"

#include <QTemporaryDir>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// The school year opened through the store with a schedule page on its first week (Monday to
// Friday) and a week calendar's layout fed the way the page feeds it.
struct SchedulePage : bench::SchoolYearPages
{
    explicit SchedulePage(IScheduleEntrySource* source = nullptr)
    {
        settings.m_CalendarMode = 1;
        navigation.stack.push_back({u"Views.ScheduleView"_s, {}});
        schedule = std::make_unique<ScheduleViewModel>(ScheduleServices{
            AppointmentServices{*data, *commands, dialogs, messageBoxes, navigation, messenger},
            settings,
            dispatcher,
            source,
            {},
            {},
            {}});
        week = std::make_unique<ScheduleWeekModel>(*schedule);
        QObject::disconnect(schedule.get(), nullptr, week.get(), nullptr);
        layout.setFirstDayOfWeek(Qt::Monday);
        layout.setDaysPerWeek(5);
        FirstWeek();
    }
    void FirstWeek()
    {
        schedule->SetCurrentDate(DateTime(2025, 9, 1));
        turned = 0;
    }
    // One page on; after the school year's 40 weeks back to its start.
    void Turn()
    {
        if (++turned == 40) {
            FirstWeek();
        }
        schedule->NextPageCommand()->execute();
    }
    void LayOut()
    {
        layout.setItems(week->property("items"));
        layout.setFullDayItems(week->property("fullDayItems"));
        layout.setCurrentWeek(week->CurrentWeek());
    }

    test::InlineDispatcher dispatcher;
    std::unique_ptr<ScheduleViewModel> schedule;
    std::unique_ptr<ScheduleWeekModel> week;
    CalendarLayout layout;
    int turned = 0;
};

// A Google calendar signed in on a fake server that answers every week with 50 events: ten a
// school day, two of them all-day, the others an hour long.
struct CloudCalendar
{
    CloudCalendar()
    {
        settings.m_GoogleApisHost = server.BaseUrl();
        settings.m_CalendarProvider = 3;
        settings.m_CalendarRefreshToken = u"refresh"_s;
        google.SetAccessToken(u"token"_s);
        server.handler = [](const test::FakeHttpRequest& request) {
            const QUrlQuery query(QString::fromUtf8(request.Query()));
            const QDate monday =
                QDate::fromString(query.queryItemValue(u"timeMin"_s, QUrl::FullyDecoded).left(10),
                                  Qt::ISODate)
                    .addDays(1);
            QByteArray body = R"({"items":[)";
            for (int i = 0; i < 50; ++i) {
                const QDate day = monday.addDays(i / 10);
                const QByteArray date = day.toString(Qt::ISODate).toLatin1();
                body += i > 0 ? "," : "";
                if (i % 10 < 2) {
                    body += R"({"summary":"All day )" + QByteArray::number(i) + R"(","start":{"date":")" +
                            date + R"("},"end":{"date":")" + day.addDays(1).toString(Qt::ISODate).toLatin1() +
                            R"("}})";
                } else {
                    const QByteArray hour = QByteArray::number(7 + i % 10).rightJustified(2, '0');
                    const QByteArray next = QByteArray::number(8 + i % 10).rightJustified(2, '0');
                    body += R"({"summary":"Event )" + QByteArray::number(i) + R"(","start":{"dateTime":")" +
                            date + "T" + hour + R"(:00:00+01:00"},"end":{"dateTime":")" + date + "T" + next +
                            R"(:00:00+01:00"}})";
                }
            }
            return test::FakeHttpResponse::Json(body + "]}");
        };
        // Made last: it reads the sign-in from the settings.
        calendars = std::make_unique<ScheduleCloudCalendars>(ScheduleCloudServices{settings,
                                                                                   login,
                                                                                   web,
                                                                                   cache,
                                                                                   network,
                                                                                   dialogs,
                                                                                   messageBoxes,
                                                                                   toasts,
                                                                                   messenger,
                                                                                   outlook,
                                                                                   googleLegacy,
                                                                                   google,
                                                                                   {}});
    }

    test::FakeHttpServer server;
    test::FakeSettings settings;
    QTemporaryDir scratch;
    FileCachingService cache{scratch.path()};
    WebAuthenticationService web{nullptr};
    GoogleCalendarServicev3 google{cache, settings, web};
    test::FakeGoogleCalendar googleLegacy{CloudProviderKind::GoogleDriveLegacy};
    test::FakeOutlookCalendar outlook;
    test::FakeCalendarLogin login{settings};
    test::SwitchableNetwork network;
    test::ToastRecorder toasts;
    test::NoDialogs dialogs;
    test::NoMessageBoxes messageBoxes;
    Messenger messenger;
    std::unique_ptr<ScheduleCloudCalendars> calendars;
};

struct CloudSchedulePage : CloudCalendar, SchedulePage
{
    CloudSchedulePage()
        : SchedulePage(calendars.get())
    {}
};

CloudSchedulePage& CloudPage()
{
    static CloudSchedulePage page;
    return page;
}

// The page turn with the calendar's events fetched for every week (the cache emptied first), then
// served from the cache.
void PageTurnsWithCloud(benchmark::State& state, bool cached)
{
    CloudSchedulePage& page = CloudPage();
    if (!cached) {
        QCoro::waitFor(page.cache.Clear());
    }
    page.FirstWeek();
    std::size_t items = 0;
    for (auto _ : state) {
        page.Turn();
        QCoro::waitFor(page.week->Reload());
        page.LayOut();
        items += static_cast<std::size_t>(page.week->Items().size() + page.week->FullDayItems().size());
    }
    state.counters["items_per_week"] =
        benchmark::Counter(static_cast<double>(items), benchmark::Counter::kAvgIterations);
    state.counters["requests"] = static_cast<double>(page.server.requests.size());
    page.server.requests.clear();
}
void BM_PageTurnCloudFetching(benchmark::State& state)
{
    PageTurnsWithCloud(state, false);
}
void BM_PageTurnCloudCached(benchmark::State& state)
{
    PageTurnsWithCloud(state, true);
}
BENCHMARK(BM_PageTurnCloudFetching)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(1);
BENCHMARK(BM_PageTurnCloudCached)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(3);

SchedulePage& Page()
{
    static SchedulePage page;
    return page;
}

// The whole page turn: the command, the store read on a worker, the view models and the layout.
void BM_PageTurn(benchmark::State& state)
{
    SchedulePage& page = Page();
    std::size_t items = 0;
    for (auto _ : state) {
        // The page's own reload on a date change, awaited here (its automatic start is cut off in
        // SchedulePage so each turn reads the store once).
        page.Turn();
        QCoro::waitFor(page.week->Reload());
        page.LayOut();
        items += static_cast<std::size_t>(page.week->Items().size());
    }
    state.counters["items_per_week"] =
        benchmark::Counter(static_cast<double>(items), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(3);

// Only the read of the shown days through the store (on a worker thread and back).
void BM_PageTurnStoreRead(benchmark::State& state)
{
    SchedulePage& page = Page();
    DateTime monday(2025, 9, 1);
    for (auto _ : state) {
        QCoro::waitFor(
            page.schedule->LoadSchedule(SchedulePaging::VisibleDays(SchedulePaging::WorkWeek, monday)));
        monday = monday.AddDays(7);
    }
}
BENCHMARK(BM_PageTurnStoreRead)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(3);

// Only the layout of a week already wrapped in view models.
void BM_PageTurnLayoutOnly(benchmark::State& state)
{
    SchedulePage& page = Page();
    QCoro::waitFor(page.week->Reload());
    for (auto _ : state) {
        page.layout.setCurrentWeek(QDateTime());
        page.LayOut();
    }
}
BENCHMARK(BM_PageTurnLayoutOnly)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(3);

} // namespace
