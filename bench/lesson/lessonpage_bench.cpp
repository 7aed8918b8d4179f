// Opening the lesson page for a lesson of the school year's largest course (25 students, four
// lessons a week for 40 weeks) and moving Next through 40 lessons, each from the arrow's message to
// the frame that shows the new lesson's rows. The longest single GUI-thread step of a move (one
// event handled) is reported beside it.
#include "core/commandservice.h"
#include "core/eventcreatorservice.h"
#include "fakenavigation.h"
#include "fakesettings.h"
#include "lessonpageservices.h"
#include "machineload.h"
#include "nullshellservices.h"
#include "schoolyear.h"
#include "storepageservices.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/shell/shellmessages.h"

#include <QAbstractEventDispatcher>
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
        DateTime::SetClock([] { return DateTime(2026, 2, 4, 9, 0, 0, 0, DateTimeKind::Utc); });
        bench::PrepareSchoolYear(folder.filePath(u"db"_s));
        Use(bench::OpenSchoolYear(folder.path(), settings));
        qsizetype most = -1;
        for (const Course& candidate : data->GetCourses(false, false)) {
            const qsizetype count = data->GetStudents(candidate.id).size();
            if (count > most) {
                most = count;
                course = candidate;
            }
        }
        lessons = data->GetAppointments(course, true);
        std::stable_sort(lessons.begin(), lessons.end(), [](const Appointment& a, const Appointment& b) {
            return a.FirstDayWithTime() < b.FirstDayWithTime();
        });
    }

    std::unique_ptr<CourseAppointmentViewModel> NewPage()
    {
        return std::make_unique<CourseAppointmentViewModel>(test::LessonPageServicesOver(
            *data, *commands, dialogs, dispatcher, messageBoxes, navigation, messenger, settings));
    }

    QString Parameter(int lesson) const
    {
        return u"Views.CourseDetailView___%1___%2"_s.arg(course.id).arg(lessons.at(lesson).id);
    }

    QueuedDispatcher dispatcher;
    Course course;
    QList<Appointment> lessons;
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

// Everything the GUI thread does to show the page: the view model's Init (course, lessons, the
// attendance rows read on a worker), the page's QML and the first frame.
void BM_OpenLessonPage(benchmark::State& state)
{
    SchoolYear& year = Year();
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    for (auto _ : state) {
        auto page = year.NewPage();
        QCoro::waitFor(page->Init(year.Parameter(0)));
        QQuickView view(&engine, nullptr);
        view.setInitialProperties({{u"viewModel"_s, QVariant::fromValue<QObject*>(page.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1024, 760);
        view.setSource(QUrl(u"qrc:/Vellora/UI/Views/Lesson/LessonView.qml"_s));
        benchmark::DoNotOptimize(view.grabWindow());
        state.PauseTiming();
        if (!view.errors().isEmpty()) {
            state.SkipWithError("the lesson page did not load");
            break;
        }
        state.counters["students"] = page->Attendances()->Attendances()->rowCount();
        state.counters["lessons"] = static_cast<double>(page->Items().size());
        view.setSource({});
        state.ResumeTiming();
    }
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_OpenLessonPage)->Unit(benchmark::kMillisecond);

// One move: the bar's Next message until the frame with the next lesson's rows; 40 moves per run.
void BM_NextLesson(benchmark::State& state)
{
    SchoolYear& year = Year();
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    qint64 longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = year.NewPage();
        year.navigation.current = page.get();
        QCoro::waitFor(page->Init(year.Parameter(0)));
        QQuickView view(&engine, nullptr);
        view.setInitialProperties({{u"viewModel"_s, QVariant::fromValue<QObject*>(page.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1024, 760);
        view.setSource(QUrl(u"qrc:/Vellora/UI/Views/Lesson/LessonView.qml"_s));
        view.grabWindow();
        state.ResumeTiming();
        for (int move = 1; move <= 40; ++move) {
            const int expected = year.lessons.at(move).id;
            year.messenger.Send(NextItemMessage{});
            RunUntil(
                [&] {
                    const auto* tab = page->Attendances();
                    return tab->IsLoaded() && tab->Attendances()->rowCount() > 0 &&
                           tab->Attendances()->Rows().at(0)->Appointment.id == expected;
                },
                longest);
            benchmark::DoNotOptimize(view.grabWindow());
        }
        state.PauseTiming();
        year.navigation.current = nullptr;
        view.setSource({});
        state.ResumeTiming();
    }
    state.counters["moves"] = 40;
    state.counters["longest_step_ms"] = static_cast<double>(longest) / 1e6;
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_NextLesson)->Unit(benchmark::kMillisecond);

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
