// The schedule page in a window over the school year (Monday to Friday): its first frame, and the
// page turn by the next-page command from the command to the frame that shows the new week, as the
// teacher waits for it. The longest single GUI-thread step of a turn (one event handled) is
// reported beside it, with the machine's load.

#include "machineload.h"
#include "pagebench.h"

#include "viewmodels/schedule/scheduleviewmodel.h"
#include "viewmodels/schedule/scheduleweekmodel.h"

#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <memory>

// The week calendar's controls, beside the modules every page benchmark has.
Q_IMPORT_QML_PLUGIN(Vellora_CalendarPlugin)

using namespace Qt::StringLiterals;
using namespace vellora;
using namespace vellora::bench;

namespace {

struct SchoolYear : SchoolYearPages
{
    SchoolYear()
        : SchoolYearPages([] { return DateTime(2025, 9, 3, 9, 0, 0, 0, DateTimeKind::Utc); })
    {
        settings.m_CalendarMode = 1;
        navigation.stack.push_back({u"Views.ScheduleView"_s, {}});
    }

    std::unique_ptr<ScheduleViewModel> NewSchedule()
    {
        auto schedule = std::make_unique<ScheduleViewModel>(ScheduleServices{
            AppointmentServices{*data, *commands, dialogs, messageBoxes, navigation, messenger},
            settings,
            dispatcher,
            nullptr,
            {},
            {},
            {}});
        schedule->SetCurrentDate(DateTime(2025, 9, 1));
        return schedule;
    }

    QueuedDispatcher dispatcher;
};

SchoolYear& Year()
{
    static SchoolYear year;
    return year;
}

// The page's view over the week model, sized as a wide program window leaves it.
std::unique_ptr<QQuickView> ShowSchedulePage(QQmlEngine& engine, ScheduleWeekModel& week)
{
    return ShowPage(engine, &week, u"qrc:/Vellora/UI/Views/Schedule/SchedulePage.qml"_s, QSize(1280, 860));
}

// Everything the GUI thread does to show the page on its first week: the week read on a worker, the
// view models, the page's QML with the week calendar and the first frame.
void BM_OpenSchedulePage(benchmark::State& state)
{
    SchoolYear& year = Year();
    PageEngine engine;
    qint64 longest = 0;
    double items = 0;
    for (auto _ : state) {
        auto schedule = year.NewSchedule();
        auto week = std::make_unique<ScheduleWeekModel>(*schedule);
        int filled = 0;
        QObject::connect(week.get(), &ScheduleWeekModel::itemsChanged, [&] { ++filled; });
        auto page = ShowSchedulePage(engine, *week);
        RunUntil([&] { return filled > 0 && !week->Items().isEmpty(); }, longest);
        benchmark::DoNotOptimize(page->grabWindow());
        state.PauseTiming();
        if (!page->errors().isEmpty()) {
            state.SkipWithError("the schedule page did not load");
            break;
        }
        items = double(week->Items().size());
        // Taking the page down is no part of showing it.
        page.reset();
        week.reset();
        schedule.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = items;
    state.counters["longest_step_ms"] = double(longest) / 1e6;
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_OpenSchedulePage)->Unit(benchmark::kMillisecond)->Iterations(5);

// One turn: the next-page command until the frame with the next week's lessons; 20 turns a run.
void BM_SchedulePageTurn(benchmark::State& state)
{
    SchoolYear& year = Year();
    PageEngine engine;
    qint64 longest = 0;
    qint64 longestCpu = 0;
    double items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto schedule = year.NewSchedule();
        ScheduleWeekModel week(*schedule);
        int filled = 0;
        QObject::connect(&week, &ScheduleWeekModel::itemsChanged, [&] { ++filled; });
        auto page = ShowSchedulePage(engine, week);
        qint64 opening = 0;
        RunUntil([&] { return filled > 0 && !week.Items().isEmpty(); }, opening);
        page->grabWindow();
        state.ResumeTiming();
        for (int turn = 1; turn <= 20; ++turn) {
            const QDateTime before = week.CurrentWeek();
            const int seen = filled;
            schedule->NextPageCommand()->execute();
            RunUntil([&] { return filled > seen && week.CurrentWeek() != before; }, longest, &longestCpu);
            benchmark::DoNotOptimize(page->grabWindow());
            items += double(week.Items().size());
        }
    }
    state.counters["longest_step_cpu_ms"] = double(longestCpu) / 1e6;
    state.counters["turns"] = 20;
    state.counters["items_per_week"] = items / (20.0 * double(state.iterations()));
    state.counters["longest_step_ms"] = double(longest) / 1e6;
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_SchedulePageTurn)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
