// The checklists page for all courses and the "1 year" window over the school year with "now" at
// its last lesson: an attendance card for nearly every lesson, gathered on a worker and made on the
// GUI thread in steps. Timed from the page's load to the frame that shows the full card list; the
// longest single GUI-thread step (one event handled) is reported beside it.
#include "fakesettings.h"
#include "machineload.h"
#include "nullshellservices.h"
#include "schoolyear.h"
#include "storepageservices.h"
#include "viewmodels/checklists/addchecklistviewmodels.h"
#include "viewmodels/checklists/checklistssettingsviewmodel.h"

#include "common/timespan.h"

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
        bench::PrepareSchoolYear(folder.filePath(u"db"_s));
        Use(bench::OpenSchoolYear(folder.path(), settings));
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
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    qint64 longest = 0;
    qsizetype cards = 0;
    for (auto _ : state) {
        auto page = year.NewPage();
        QQuickView view(&engine, nullptr);
        view.setInitialProperties({{u"viewModel"_s, QVariant::fromValue<QObject*>(page.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1024, 760);
        view.setSource(QUrl(u"qrc:/Vellora/UI/Views/Checklists/ChecklistsView.qml"_s));
        bool done = false;
        page->Load(false).then([&done] { done = true; });
        QElapsedTimer step;
        while (!done) {
            step.start();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            longest = std::max(longest, step.nsecsElapsed());
        }
        benchmark::DoNotOptimize(view.grabWindow());
        state.PauseTiming();
        if (!view.errors().isEmpty() || !page->LoadErrorText().isEmpty()) {
            state.SkipWithError("the checklists page did not load");
            break;
        }
        cards = page->Checklists()->size();
        view.setSource({});
        page.reset();
        state.ResumeTiming();
    }
    state.counters["cards"] = static_cast<double>(cards);
    state.counters["longest_step_ms"] = static_cast<double>(longest) / 1e6;
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_ChecklistsPageAllCoursesOneYear)->Unit(benchmark::kMillisecond);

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
