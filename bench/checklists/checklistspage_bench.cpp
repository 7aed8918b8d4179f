// The checklists page for all courses and the "1 year" window over the school year with "now" at
// its last lesson: an attendance card for nearly every lesson, gathered on a worker and made on the
// GUI thread in steps. Timed from the page's load to the frame that shows the full card list; the
// longest single GUI-thread step (one event handled) is reported beside it.
#include "machineload.h"
#include "pagebench.h"
#include "viewmodels/checklists/addchecklistviewmodels.h"
#include "viewmodels/checklists/checklistssettingsviewmodel.h"

#include "common/timespan.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;
using namespace vellora::bench;

namespace {

struct SchoolYear : SchoolYearPages
{
    SchoolYear()
    {
        DateTime last;
        for (const Course& course : data->GetCourses(false, false)) {
            for (const Appointment& lesson : data->GetAppointments(course, true)) {
                last = std::max(last, lesson.firstDay);
            }
        }
        DateTime::SetClock([last] { return last.AddDays(0.5).ToUniversalTime(); });
        settings.SetChecklistFilterTimeSpan(TimeSpan::FromDays(365).Ticks());
    }

    ChecklistServices Services()
    {
        return ChecklistServices{*data,   *commands, dialogs, messageBoxes, settings, messenger,
                                 nullptr, {},        {}};
    }

    std::unique_ptr<ChecklistsSettingsViewModel> NewPage()
    {
        return std::make_unique<ChecklistsSettingsViewModel>(
            ChecklistsPageServices{Services(), dispatcher, nullptr,
                                   [this] { return std::make_unique<AddChecklistViewModel>(Services()); },
                                   [this] { return std::make_unique<AddTodoListViewModel>(Services()); }});
    }

    QueuedDispatcher dispatcher;
};

SchoolYear& Year()
{
    static SchoolYear year;
    return year;
}

void BM_ChecklistsPageAllCoursesOneYear(benchmark::State& state)
{
    SchoolYear& year = Year();
    PageEngine engine;
    qint64 longest = 0;
    qsizetype cards = 0;
    for (auto _ : state) {
        auto page = year.NewPage();
        auto view = ShowPage(engine, page.get(), u"qrc:/Vellora/UI/Views/Checklists/ChecklistsView.qml"_s);
        bool done = false;
        page->Load(false).then([&done] { done = true; });
        RunUntil([&done] { return done; }, longest);
        benchmark::DoNotOptimize(view->grabWindow());
        state.PauseTiming();
        if (!view->errors().isEmpty() || !page->LoadErrorText().isEmpty()) {
            state.SkipWithError("the checklists page did not load");
            break;
        }
        cards = page->Checklists()->size();
        view.reset();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["cards"] = static_cast<double>(cards);
    state.counters["longest_step_ms"] = static_cast<double>(longest) / 1e6;
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_ChecklistsPageAllCoursesOneYear)->Unit(benchmark::kMillisecond);

} // namespace
