// Opening the course page of the school year's largest course (25 students, four lessons a week
// for 40 weeks) on the GUI thread: from the navigation's Init to the first rendered frame, and the
// lessons tab's scroll from the first lesson to today's, rendered.
#include "nullshellservices.h"
#include "pagebench.h"
#include "viewmodels/courses/coursepageviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"

#include <QQuickItem>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;
using namespace vellora::bench;

namespace {

// The school year opened through the store, with today in the middle of it.
struct SchoolYear : SchoolYearPages
{
    SchoolYear()
        : SchoolYearPages(MidYear)
        , largest(LargestCourse().id)
    {}

    std::unique_ptr<CoursePageViewModel> NewPage()
    {
        return std::make_unique<CoursePageViewModel>(*data, navigation, messenger, [this] {
            return std::make_unique<CourseViewModel>(
                settings, CourseViewModelServices{*data, *commands, dialogs, messageBoxes, mail, navigation,
                                                  messenger});
        });
    }

    test::NoLine mail;
    int largest = 0;
};

SchoolYear& Year()
{
    static SchoolYear year;
    return year;
}

const QString CoursePage = u"qrc:/Vellora/UI/Views/Courses/CourseView.qml"_s;

QQuickItem* Find(QQuickView& view, const char* name)
{
    return view.rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
}

// Everything the GUI thread does to show the page: the view model's Init (the course and its
// lessons), the page's QML and the first frame. The students tab is made when first shown, so its
// rows are not part of this.
void BM_OpenCoursePage(benchmark::State& state)
{
    SchoolYear& year = Year();
    PageEngine engine;
    for (auto _ : state) {
        auto page = year.NewPage();
        QCoro::waitFor(page->Init(QString::number(year.largest)));
        auto view = ShowPage(engine, page.get(), CoursePage);
        benchmark::DoNotOptimize(view->grabWindow());
        state.PauseTiming();
        if (!view->errors().isEmpty() || page->Course() == nullptr) {
            state.SkipWithError("the course page did not load");
            break;
        }
        state.counters["lessons"] = static_cast<double>(page->AgendaAppointments().size());
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenCoursePage)->Unit(benchmark::kMillisecond);

// The lessons tab from its first lesson to today's, with the frame that shows it.
void BM_ScrollToTodaysLesson(benchmark::State& state)
{
    SchoolYear& year = Year();
    PageEngine engine;
    auto page = year.NewPage();
    QCoro::waitFor(page->Init(QString::number(year.largest)));
    auto view = ShowPage(engine, page.get(), CoursePage);
    view->grabWindow();
    QQuickItem* lessons = Find(*view, "LessonsList");
    const int today = page->NearestAppointmentIndex();
    if (lessons == nullptr || today < 0) {
        state.SkipWithError("no lesson list or no lesson today or later");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QMetaObject::invokeMethod(lessons, "positionViewAtBeginning");
        view->grabWindow();
        state.ResumeTiming();
        QMetaObject::invokeMethod(lessons, "positionViewAtIndex", Q_ARG(int, today), Q_ARG(int, 1));
        benchmark::DoNotOptimize(view->grabWindow());
    }
    state.counters["index"] = today;
}
BENCHMARK(BM_ScrollToTodaysLesson)->Unit(benchmark::kMillisecond);

} // namespace
