// Paging the schedule week by week through the school year (40 weeks of the school-year database):
// the time from the next-page command to the laid-out week, and the share of it spent reading the
// store, wrapping the entries in view models and laying them out.
#include "calendar-control/calendarlayout.h"
#include "core/commandservice.h"
#include "core/eventcreatorservice.h"
#include "fakenavigation.h"
#include "fakesettings.h"
#include "nullshellservices.h"
#include "schoolyear.h"
#include "storepageservices.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/schedule/schedulepaging.h"
#include "viewmodels/schedule/scheduleviewmodel.h"
#include "viewmodels/schedule/scheduleweekmodel.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// The school year opened through the store with a schedule page on its first week (Monday to
// Friday) and a week calendar's layout fed the way the page feeds it.
struct SchedulePage : test::StorePageServices
{
    SchedulePage()
    {
        bench::PrepareSchoolYear(folder.filePath(u"db"_s));
        Use(bench::OpenSchoolYear(folder.path(), settings));
        settings.m_CalendarMode = 1;
        navigation.stack.push_back({u"Views.ScheduleView"_s, {}});
        schedule = std::make_unique<ScheduleViewModel>(ScheduleServices{
            AppointmentServices{*data, *commands, dialogs, messageBoxes, navigation, messenger},
            settings,
            dispatcher,
            nullptr,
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
