// Opening the lesson page for a lesson of the school year's largest course (25 students, four
// lessons a week for 40 weeks) and moving Next through 40 lessons, each from the arrow's message to
// the frame that shows the new lesson's rows. The longest single GUI-thread step of a move (one
// event handled) is reported beside it.
#include "lessonpageservices.h"
#include "machineload.h"
#include "pagebench.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;
using namespace vellora::bench;

namespace {

struct SchoolYear : SchoolYearPages
{
    SchoolYear()
        : SchoolYearPages(MidYear)
        , course(LargestCourse())
        , lessons(LessonsInOrder(course))
    {}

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

const QString LessonPage = u"qrc:/Vellora/UI/Views/Lesson/LessonView.qml"_s;

// Everything the GUI thread does to show the page: the view model's Init (course, lessons, the
// attendance rows read on a worker), the page's QML and the first frame.
void BM_OpenLessonPage(benchmark::State& state)
{
    SchoolYear& year = Year();
    PageEngine engine;
    for (auto _ : state) {
        auto page = year.NewPage();
        QCoro::waitFor(page->Init(year.Parameter(0)));
        auto view = ShowPage(engine, page.get(), LessonPage);
        benchmark::DoNotOptimize(view->grabWindow());
        state.PauseTiming();
        if (!view->errors().isEmpty()) {
            state.SkipWithError("the lesson page did not load");
            break;
        }
        state.counters["students"] = page->Attendances()->Attendances()->rowCount();
        state.counters["lessons"] = static_cast<double>(page->Items().size());
        view.reset();
        state.ResumeTiming();
    }
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_OpenLessonPage)->Unit(benchmark::kMillisecond);

// One move: the bar's Next message until the frame with the next lesson's rows; 40 moves per run.
void BM_NextLesson(benchmark::State& state)
{
    SchoolYear& year = Year();
    PageEngine engine;
    qint64 longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = year.NewPage();
        year.navigation.current = page.get();
        QCoro::waitFor(page->Init(year.Parameter(0)));
        auto view = ShowPage(engine, page.get(), LessonPage);
        view->grabWindow();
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
            benchmark::DoNotOptimize(view->grabWindow());
        }
        state.PauseTiming();
        year.navigation.current = nullptr;
        view.reset();
        state.ResumeTiming();
    }
    state.counters["moves"] = 40;
    state.counters["longest_step_ms"] = static_cast<double>(longest) / 1e6;
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_NextLesson)->Unit(benchmark::kMillisecond);

} // namespace
