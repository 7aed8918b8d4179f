// Opening the course page of the school year's largest course (25 students, four lessons a week
// for 40 weeks) on the GUI thread: from the navigation's Init to the first rendered frame, and the
// lessons tab's scroll from the first lesson to today's, rendered.
#include "core/commandservice.h"
#include "core/eventcreatorservice.h"
#include "fakenavigation.h"
#include "fakesettings.h"
#include "nullshellservices.h"
#include "schoolyear.h"
#include "storepageservices.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/coursepageviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"

#include "contracts/iemailservice.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

class NoMail final : public IEmailService
{
public:
    QCoro::Task<void> Send(QString, QString) override { co_return; }
    QCoro::Task<void> Send(QString) override { co_return; }
    QCoro::Task<void> Send(QString, QString, std::vector<IStorageFileWrapper*>) override { co_return; }
    QCoro::Task<void> Send(QStringList) override { co_return; }
};

// The school year opened through the store, with today in the middle of it.
struct SchoolYear : test::StorePageServices
{
    SchoolYear()
    {
        DateTime::SetClock([] { return DateTime(2026, 2, 4, 9, 0, 0, 0, DateTimeKind::Utc); });
        bench::PrepareSchoolYear(folder.filePath(u"db"_s));
        Use(bench::OpenSchoolYear(folder.path(), settings));
        qsizetype most = -1;
        for (const Course& course : data->GetCourses(false, false)) {
            const qsizetype count = data->GetStudents(course.id).size();
            if (count > most) {
                most = count;
                largest = course.id;
            }
        }
    }

    std::unique_ptr<CoursePageViewModel> NewPage()
    {
        return std::make_unique<CoursePageViewModel>(*data, navigation, messenger, [this] {
            return std::make_unique<CourseViewModel>(
                settings, CourseViewModelServices{*data, *commands, dialogs, messageBoxes, mail, navigation,
                                                  messenger});
        });
    }

    NoMail mail;
    int largest = 0;
};

SchoolYear& Year()
{
    static SchoolYear year;
    return year;
}

QQuickItem* Find(QQuickView& view, const char* name)
{
    return view.rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
}

// Everything the GUI thread does to show the page: the view model's Init (the course, its lessons
// and student cards), the page's QML and the first frame.
void BM_OpenCoursePage(benchmark::State& state)
{
    SchoolYear& year = Year();
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    for (auto _ : state) {
        auto page = year.NewPage();
        QCoro::waitFor(page->Init(QString::number(year.largest)));
        QQuickView view(&engine, nullptr);
        view.setInitialProperties({{u"viewModel"_s, QVariant::fromValue<QObject*>(page.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1024, 760);
        view.setSource(QUrl(u"qrc:/Vellora/UI/Views/Courses/CourseView.qml"_s));
        benchmark::DoNotOptimize(view.grabWindow());
        state.PauseTiming();
        if (!view.errors().isEmpty() || page->Course() == nullptr) {
            state.SkipWithError("the course page did not load");
            break;
        }
        state.counters["lessons"] = static_cast<double>(page->Course()->AgendaAppointments().size());
        state.counters["students"] = static_cast<double>(page->Course()->StudentRows().size());
        view.setSource({});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenCoursePage)->Unit(benchmark::kMillisecond);

// The lessons tab from its first lesson to today's, with the frame that shows it.
void BM_ScrollToTodaysLesson(benchmark::State& state)
{
    SchoolYear& year = Year();
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    auto page = year.NewPage();
    QCoro::waitFor(page->Init(QString::number(year.largest)));
    QQuickView view(&engine, nullptr);
    view.setInitialProperties({{u"viewModel"_s, QVariant::fromValue<QObject*>(page.get())}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1024, 760);
    view.setSource(QUrl(u"qrc:/Vellora/UI/Views/Courses/CourseView.qml"_s));
    view.grabWindow();
    QQuickItem* lessons = Find(view, "LessonsList");
    const int today = page->Course()->NearestAppointmentIndex();
    if (lessons == nullptr || today < 0) {
        state.SkipWithError("no lesson list or no lesson today or later");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QMetaObject::invokeMethod(lessons, "positionViewAtBeginning");
        view.grabWindow();
        state.ResumeTiming();
        QMetaObject::invokeMethod(lessons, "positionViewAtIndex", Q_ARG(int, today), Q_ARG(int, 1));
        benchmark::DoNotOptimize(view.grabWindow());
    }
    state.counters["index"] = today;
}
BENCHMARK(BM_ScrollToTodaysLesson)->Unit(benchmark::kMillisecond);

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
