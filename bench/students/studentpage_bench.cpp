// The student page walked with Next through the students of one school-year course: each step
// shows the next student and ends when the counters, the noted lessons and the grades are there.
// The time is the whole walk's; "msPerStep" and "maxStepMs" a step's on average and at most;
// "stallMs" the longest single turn of the GUI thread's event loop seen during the walk (the page's
// own work between two repaints).
#include "fakenavigation.h"
#include "fakesettings.h"
#include "machineload.h"
#include "nullshellservices.h"
#include "schoolyear.h"

#include "contracts/icallservice.h"
#include "contracts/iemailservice.h"
#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/requestscopefactory.h"
#include "viewmodels/grading/studentgradesviewmodels.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/students/studentincourseviewmodel.h"
#include "viewmodels/students/studentpageviewmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// Mail and phone buttons that are never pressed here.
class NoLine final : public IEmailService, public ICallService
{
public:
    QCoro::Task<void> Send(QString, QString) override { co_return; }
    QCoro::Task<void> Send(QString) override { co_return; }
    QCoro::Task<void> Send(QString, QString, std::vector<IStorageFileWrapper*>) override { co_return; }
    QCoro::Task<void> Send(QStringList) override { co_return; }
    QCoro::Task<void> Call(QString, QString) override { co_return; }
};

struct SchoolYear
{
    SchoolYear()
    {
        bench::PrepareSchoolYear(folder.filePath(u"db"_s));
        data = bench::OpenSchoolYear(folder.path(), settings);
        commands = std::make_unique<CommandService>(*data, creator);
        StudentServices students{data.get(), commands.get(), &settings};
        students.navigation = &navigation;
        RequestScopeServices scope{
            *data, settings,
            CourseViewModelServices{*data, *commands, dialogs, messageBoxes, line, navigation, messenger},
            std::nullopt, students};
        scope.studentsInCourse.createGrades = [this] {
            return std::make_unique<StudentInCourseGradesViewModel>(
                GradingServices{*data, *commands, dialogs, messageBoxes, settings, navigation, messenger});
        };
        factory = std::make_unique<RequestScopeFactory>(std::move(scope));
        // The first course with a full class.
        for (const Course& candidate : data->GetCourses(false, false)) {
            if (data->GetStudents(candidate.id).size() >= 25) {
                course = candidate;
                break;
            }
        }
    }

    QTemporaryDir folder;
    test::FakeSettings settings;
    std::unique_ptr<DataService> data;
    EventCreatorService creator;
    std::unique_ptr<CommandService> commands;
    test::NoDialogs dialogs;
    test::NoMessageBoxes messageBoxes;
    test::FakeNavigation navigation;
    NoLine line;
    Messenger messenger;
    std::unique_ptr<RequestScopeFactory> factory;
    Course course;
};

SchoolYear& Year()
{
    static SchoolYear year;
    return year;
}

// Whether the shown student's tabs have what they show: counters, noted lessons and grades.
bool Shown(StudentPageViewModel& page)
{
    StudentInCourseViewModel* student = page.StudentInCourse();
    if (student == nullptr || student->IsAttendancesLoading()) {
        return false;
    }
    StudentInCourseGradesViewModel* grades = page.Grades();
    if (grades == nullptr || grades->IsLoading()) {
        return false;
    }
    benchmark::DoNotOptimize(student->MissingNoExcuseCountPercent());
    benchmark::DoNotOptimize(student->Remarks());
    benchmark::DoNotOptimize(student->RemarkStatuus());
    return true;
}

// Turns the event loop until the page shows its student; returns the longest single turn.
qint64 WaitUntilShown(StudentPageViewModel& page)
{
    qint64 longest = 0;
    QElapsedTimer turn;
    while (!Shown(page)) {
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, turn.nsecsElapsed());
    }
    return longest;
}

void BM_StudentPageNextThroughACourse(benchmark::State& state)
{
    SchoolYear& year = Year();
    const QList<Student> students = year.data->GetStudents(year.course.id);
    qint64 longestTurn = 0;
    qint64 longestStep = 0;
    qint64 total = 0;
    int steps = 0;
    for (auto _ : state) {
        StudentPageViewModel page(StudentPageServices{*year.data, *year.commands, year.navigation,
                                                      year.messenger, *year.factory, nullptr});
        year.navigation.current = &page;
        QCoro::waitFor(
            page.Init(QString::number(year.course.id) + u"___"_s + QString::number(students.first().id)));
        WaitUntilShown(page);
        // Back to the first of the course's order, untimed.
        for (int before = -1; page.Student()->Id() != before;) {
            before = page.Student()->Id();
            page.ShowPrevious();
            WaitUntilShown(page);
        }
        // Next until the course's last.
        qint64 walked = 0;
        int shownId = page.Student()->Id();
        while (true) {
            QElapsedTimer step;
            step.start();
            page.ShowNext();
            longestTurn = std::max(longestTurn, step.nsecsElapsed());
            if (page.Student() == nullptr || page.Student()->Id() == shownId) {
                break;
            }
            shownId = page.Student()->Id();
            longestTurn = std::max(longestTurn, WaitUntilShown(page));
            const qint64 took = step.nsecsElapsed();
            longestStep = std::max(longestStep, took);
            walked += took;
            ++steps;
        }
        total += walked;
        state.SetIterationTime(static_cast<double>(walked) / 1e9);
        year.navigation.current = nullptr;
    }
    state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
    state.counters["msPerStep"] = steps > 0 ? static_cast<double>(total) / steps / 1e6 : 0.0;
    state.counters["maxStepMs"] = static_cast<double>(longestStep) / 1e6;
    state.counters["stallMs"] = static_cast<double>(longestTurn) / 1e6;
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_StudentPageNextThroughACourse)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
