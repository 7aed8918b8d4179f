// The busy week of the week calendar: how long a relayout takes after one item changes, how long a
// full relayout takes, and how the engine's cost grows with the number of items.
#include "calendar-control/appointmentlayout.h"
#include "calendar-control/calendarlayout.h"
#include "calendar-control/datetimehelper.h"
#include "fakeappointment.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Vellora_CalendarPlugin)

using namespace vellora;

namespace {

const QDate WeekStart(2024, 3, 4);

std::vector<AppointmentSpan> Spans(const std::vector<std::unique_ptr<test::FakeAppointment>>& items)
{
    std::vector<AppointmentSpan> spans;
    for (const auto& item : items) {
        spans.push_back({DateTimeHelper::WallClockMsecs(item->property("begin").toDateTime()),
                         DateTimeHelper::WallClockMsecs(item->property("end").toDateTime()), true, true});
    }
    return spans;
}

// Moves one item by five minutes and back on alternate calls: one change notification each time.
void MoveOne(test::FakeAppointment& item, bool& moved)
{
    const QDateTime begin = item.property("begin").toDateTime();
    item.setProperty("begin", begin.addSecs(moved ? -300 : 300));
    moved = !moved;
}

// The engine alone: overlap groups, columns and rows of a week of n items.
void BM_EngineLayout(benchmark::State& state)
{
    const auto items = test::BusyWeek(static_cast<int>(state.range(0)));
    const auto spans = Spans(items);
    for (auto _ : state) {
        benchmark::DoNotOptimize(AppointmentLayout::LayoutWeek(spans, WeekStart, 5));
    }
    state.SetComplexityN(state.range(0));
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineLayout)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Complexity(benchmark::oNLogN);

// The control's model without a window: one item of the busy week changes its time.
void BM_RelayoutAfterOneChange(benchmark::State& state)
{
    const auto items = test::BusyWeek(200);
    CalendarLayout layout;
    layout.setFirstDayOfWeek(Qt::Monday);
    layout.setDaysPerWeek(5);
    layout.setCurrentWeek(QDateTime(WeekStart, QTime(12, 0)));
    layout.setItems(test::AsList(items));
    bool moved = false;
    for (auto _ : state) {
        MoveOne(*items[100], moved);
    }
}
BENCHMARK(BM_RelayoutAfterOneChange)->Unit(benchmark::kMicrosecond);

// The control's model without a window: the whole busy week is handed over again.
void BM_FullRelayout(benchmark::State& state)
{
    const auto items = test::BusyWeek(200);
    const QVariantList list = test::AsList(items);
    CalendarLayout layout;
    layout.setFirstDayOfWeek(Qt::Monday);
    layout.setDaysPerWeek(5);
    layout.setCurrentWeek(QDateTime(WeekStart, QTime(12, 0)));
    for (auto _ : state) {
        layout.setItems(list);
    }
}
BENCHMARK(BM_FullRelayout)->Unit(benchmark::kMicrosecond);

// The control in an offscreen window: one change, then the frame rendered and read back. The
// baseline renders and reads back the same frame without a change.
class RenderedWeek
{
public:
    explicit RenderedWeek(int count)
        : m_items(test::BusyWeek(count))
    {
        m_view.engine()->addImportPath(QStringLiteral("qrc:/"));
        m_view.setInitialProperties({{QStringLiteral("items"), test::AsList(m_items)},
                                     {QStringLiteral("currentWeek"), QDateTime(WeekStart, QTime(12, 0))},
                                     {QStringLiteral("firstDayOfWeek"), static_cast<int>(Qt::Monday)},
                                     {QStringLiteral("daysPerWeek"), 5}});
        m_view.setResizeMode(QQuickView::SizeRootObjectToView);
        m_view.resize(1200, 800);
        m_view.setSource(QUrl(QStringLiteral("qrc:/Vellora/Calendar/CalendarControl.qml")));
        m_view.show();
        m_view.grabWindow();
    }
    test::FakeAppointment& Item(int index) { return *m_items[static_cast<std::size_t>(index)]; }
    QImage Render() { return m_view.grabWindow(); }
    bool IsReady() const { return m_view.status() == QQuickView::Ready; }

private:
    std::vector<std::unique_ptr<test::FakeAppointment>> m_items;
    QQuickView m_view;
};

void BM_RenderAfterOneChange(benchmark::State& state)
{
    RenderedWeek week(200);
    if (!week.IsReady()) {
        state.SkipWithError("the calendar did not load");
        return;
    }
    bool moved = false;
    for (auto _ : state) {
        MoveOne(week.Item(100), moved);
        benchmark::DoNotOptimize(week.Render());
    }
}
BENCHMARK(BM_RenderAfterOneChange)->Unit(benchmark::kMillisecond);

void BM_RenderWithoutChange(benchmark::State& state)
{
    RenderedWeek week(200);
    if (!week.IsReady()) {
        state.SkipWithError("the calendar did not load");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(week.Render());
    }
}
BENCHMARK(BM_RenderWithoutChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
