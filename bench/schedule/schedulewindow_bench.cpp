// The schedule page in a window over the school year (Monday to Friday): its first frame, and the
// page turn by the next-page command from the command to the frame that shows the new week, as the
// teacher waits for it. The longest single GUI-thread step of a turn (one event handled) is
// reported beside it, with the machine's load.

#include "fakenavigation.h"
#include "fakesettings.h"
#include "machineload.h"
#include "nullshellservices.h"
#include "schoolyear.h"
#include "storepageservices.h"

#include "common/datetime.h"
#include "contracts/idispatcherservice.h"
#include "core/commandservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/schedule/scheduleviewmodel.h"
#include "viewmodels/schedule/scheduleweekmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)
Q_IMPORT_QML_PLUGIN(Vellora_CalendarPlugin)

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// Posts the work as the program's dispatcher does.
class QueuedDispatcher final : public IDispatcherService
{
public:
    void BeginInvoke(std::function<void()> work, int) override
    {
        QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
    }
    bool IsGuiThread() const override { return true; }
};

struct SchoolYear : test::StorePageServices
{
    SchoolYear()
    {
        DateTime::SetClock([] { return DateTime(2025, 9, 3, 9, 0, 0, 0, DateTimeKind::Utc); });
        bench::PrepareSchoolYear(folder.filePath(u"db"_s));
        Use(bench::OpenSchoolYear(folder.path(), settings));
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

// Runs the event loop until the condition holds; the longest single step goes to `longest`.
template <typename Condition>
void RunUntil(Condition condition, qint64& longest)
{
    QElapsedTimer step;
    while (!condition()) {
        step.start();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        longest = std::max(longest, step.nsecsElapsed());
    }
}

// The page's view over the week model, sized as a wide program window leaves it.
struct SchedulePageView
{
    explicit SchedulePageView(QQmlEngine& engine, ScheduleWeekModel& week)
        : view(&engine, nullptr)
    {
        view.setInitialProperties({{u"viewModel"_s, QVariant::fromValue<QObject*>(&week)}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1280, 860);
        view.setSource(QUrl(u"qrc:/Vellora/UI/Views/Schedule/SchedulePage.qml"_s));
    }
    ~SchedulePageView() { view.setSource({}); }

    QQuickView view;
};

// Everything the GUI thread does to show the page on its first week: the week read on a worker, the
// view models, the page's QML with the week calendar and the first frame.
void BM_OpenSchedulePage(benchmark::State& state)
{
    SchoolYear& year = Year();
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    qint64 longest = 0;
    double items = 0;
    for (auto _ : state) {
        auto schedule = year.NewSchedule();
        ScheduleWeekModel week(*schedule);
        int filled = 0;
        QObject::connect(&week, &ScheduleWeekModel::itemsChanged, [&] { ++filled; });
        SchedulePageView page(engine, week);
        RunUntil([&] { return filled > 0 && !week.Items().isEmpty(); }, longest);
        benchmark::DoNotOptimize(page.view.grabWindow());
        state.PauseTiming();
        if (!page.view.errors().isEmpty()) {
            state.SkipWithError("the schedule page did not load");
            break;
        }
        items = double(week.Items().size());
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
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    qint64 longest = 0;
    double items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto schedule = year.NewSchedule();
        ScheduleWeekModel week(*schedule);
        int filled = 0;
        QObject::connect(&week, &ScheduleWeekModel::itemsChanged, [&] { ++filled; });
        SchedulePageView page(engine, week);
        qint64 opening = 0;
        RunUntil([&] { return filled > 0 && !week.Items().isEmpty(); }, opening);
        page.view.grabWindow();
        state.ResumeTiming();
        for (int turn = 1; turn <= 20; ++turn) {
            const QDateTime before = week.CurrentWeek();
            const int seen = filled;
            schedule->NextPageCommand()->execute();
            RunUntil([&] { return filled > seen && week.CurrentWeek() != before; }, longest);
            benchmark::DoNotOptimize(page.view.grabWindow());
            items += double(week.Items().size());
        }
    }
    state.counters["turns"] = 20;
    state.counters["items_per_week"] = items / (20.0 * double(state.iterations()));
    state.counters["longest_step_ms"] = double(longest) / 1e6;
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_SchedulePageTurn)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(u"Vellora.Style"_s);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
