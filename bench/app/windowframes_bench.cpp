// What the teacher sees of each main page: the real program over the school year (today in the middle
// of it) in a real X window, from the click on the page's button to the settled screen, the last
// frame swapped before the window stays unchanged for 200 ms. Beside it stands the longest step of
// the GUI thread on the way (one event handled, measured in the application object's notify) in CPU
// time and wall time, on the page's first visit in a program's run and on later visits; and the
// schedule's page turn over a week of about 120 lessons. Every figure is printed beside its goal.
//
// Beside the step stands the longest pass of the GUI thread's event loop, in CPU time and wall time,
// with the number of events in it and its longest event: from the thread's return from polling to
// its next poll, timed at the poll function of glib's main context, which the xcb platform's
// dispatcher runs (QAbstractEventDispatcher's aboutToBlock and awake bracket the wait and the work
// together there: aboutToBlock comes before the poll, awake after the events). In a pass the thread
// handles one after another all that was due when it polled: the posted events (deleteLater calls
// among them), the expired timers, the window system's input; what comes meanwhile, and what the
// pass posts itself, waits for the next pass. So a pass is what the window cannot interrupt: no
// input is handled and no new frame is synchronised before it ends. A pass holds one step or more,
// so its figure is never below the step's; the two differ where several events of one pass add up.
// The click's press and release come in passes of their own, as a person's do. With the threaded
// render loop the bench gets on Xvfb the render thread renders and swaps outside the GUI thread's
// passes; the pass that serves a frame's synchronisation holds the GUI thread's wait for it (in its
// wall time, not its CPU time). For each longest pass over the goal, its events of a millisecond or
// more are printed below the table, with what it spent outside any event (a navigation the bench
// starts directly, as a row's click would, counts there). An event that runs an event loop of its
// own spans passes and is in none of their event lists.
//
// The event types printed, most often: 1 a timer (to the window itself, the update request through
// which Qt polishes the items, views making their rows among them, and synchronises the frame), 3 a
// mouse release, 43 a queued call, 52 a deleteLater, 180 a future's result come from a worker, 1002
// a QML Timer.
//
// bench_pageframes measures the same clicks offscreen, to the first frame that shows the page's data:
// it tells how soon something is seen; this one tells when the screen is done and whether the window
// stopped answering on the way, under a window manager with the xcb platform as the teacher has it.
//
// Run it from the build folder, on all cores and as on a laptop's two:
//   bench/app/bench_windowframes
//   taskset -c 0,1 bench/app/bench_windowframes
// Without DISPLAY it starts an Xvfb of its own (with openbox when installed) and ends it at the end;
// with DISPLAY set it uses that display. Each iteration of BM_WindowPages starts a program and visits
// every page three times (the first visit, then two later ones); read the CPU columns, not the wall
// times alone, on a loaded machine.

#include "machineload.h"
#include "programbench.h"

#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "core/dataservice.h"
#include "schoolyearpages.h"
#include "viewmodels/common/command.h"
#include "viewmodels/schedule/scheduleweekmodel.h"
#include "viewmodels/shell/mainviewmodel.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>
#include <glib.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)
Q_IMPORT_QML_PLUGIN(Vellora_AppPlugin)

using namespace Qt::StringLiterals;
using namespace vellora;
using namespace vellora::bench;

namespace {

constexpr double SettledGoalMs = 100;
constexpr double StepGoalMs = 16;
constexpr double PageTurnGoalMs = 50;
// The screen counts as settled once no frame has come for this long.
constexpr qint64 QuietMs = 200;

// The longest event the GUI thread handled since the last Reset, timed around the outermost notify
// so that events sent from inside another event count as part of it.
struct Step
{
    double cpuMs = 0;
    double wallMs = 0;
    QEvent::Type type = QEvent::None;
    std::string receiver;
};

// One pass of the GUI thread's event loop: from its return from polling for input and timers to its
// next poll. What a pass holds is handled in a row; input, timers and the render thread's request to
// synchronise that come meanwhile wait for the next pass.
struct Pass
{
    double cpuMs = 0;
    double wallMs = 0;
    // The outermost events handled in it, and its longest one.
    int events = 0;
    Step longest;
    // What the pass spent outside any event: the bench's own calls into the program (a navigation
    // started as a row's click would be) and the loop's work between the events.
    double outsideCpuMs = 0;
    // Its events of HeldMs or more, longest first.
    std::vector<Step> held;
    // The render thread synchronised a frame with the scene while the pass ran.
    bool synchronised = false;

    static constexpr double HeldMs = 1;
    static constexpr std::size_t HeldKept = 5;
};

// Marks the GUI thread's passes where the glib dispatcher, the xcb platform's, polls: every turn of
// its loop polls once (without waiting when something is due), so each poll ends a pass and each
// return from it starts the next. The poll function of the GUI thread's context is wrapped once.
class PassTiming
{
public:
    // False when the GUI thread's dispatcher is not glib's (QT_NO_GLIB set): then no pass is measured.
    bool Install()
    {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (dispatcher == nullptr || !dispatcher->inherits("QEventDispatcherGlib")) {
            return false;
        }
        Self() = this;
        m_thread = QThread::currentThread();
        GMainContext* context = g_main_context_default();
        m_poll = g_main_context_get_poll_func(context);
        g_main_context_set_poll_func(context, &PassTiming::Poll);
        Begin();
        return true;
    }
    bool Installed() const { return m_poll != nullptr; }
    // The application object, and this with it, goes before glib's context: its poll is given back.
    ~PassTiming()
    {
        if (Installed()) {
            g_main_context_set_poll_func(g_main_context_default(), m_poll);
            Self() = nullptr;
        }
    }
    PassTiming() = default;
    PassTiming(const PassTiming&) = delete;
    PassTiming& operator=(const PassTiming&) = delete;

    // Drops the pass under way, which holds the bench's own work (between two visits, or the search
    // for what to click), and starts anew.
    void Restart() { Begin(); }
    void Reset()
    {
        m_longest = {};
        Begin();
    }
    const Pass& Longest() const { return m_longest; }
    // A serial of the pass under way: an event that spans two ran a loop of its own.
    std::uint64_t Serial() const { return m_serial; }

    void AddEvent(double cpuMs, double wallMs, QEvent::Type type, const char* receiver,
                  std::uint64_t serialAtStart)
    {
        if (serialAtStart != m_serial) {
            return;
        }
        ++m_current.events;
        m_eventsCpuMs += cpuMs;
        if (cpuMs > m_current.longest.cpuMs) {
            m_current.longest = {cpuMs, wallMs, type, receiver};
        }
        if (cpuMs >= Pass::HeldMs) {
            auto& held = m_current.held;
            held.insert(std::upper_bound(held.begin(), held.end(), cpuMs,
                                         [](double cpu, const Step& step) { return cpu > step.cpuMs; }),
                        Step{cpuMs, wallMs, type, receiver});
            if (held.size() > Pass::HeldKept) {
                held.pop_back();
            }
        }
    }
    // Called on the render thread as it synchronises a frame, while the GUI thread waits in a pass.
    void NoteSynchronising() { m_synchronising = true; }

private:
    static PassTiming*& Self()
    {
        static PassTiming* self = nullptr;
        return self;
    }

    static gint Poll(GPollFD* fds, guint count, gint timeout)
    {
        PassTiming& self = *Self();
        if (QThread::currentThread() != self.m_thread) {
            return self.m_poll(fds, count, timeout);
        }
        self.End();
        const gint ready = self.m_poll(fds, count, timeout);
        self.Begin();
        return ready;
    }

    void Begin()
    {
        ++m_serial;
        m_current = {};
        m_eventsCpuMs = 0;
        m_synchronising = false;
        m_cpuAtStart = GuiThreadCpuMilliseconds();
        m_wall.start();
    }

    void End()
    {
        m_current.cpuMs = GuiThreadCpuMilliseconds() - m_cpuAtStart;
        m_current.wallMs = double(m_wall.nsecsElapsed()) / 1e6;
        m_current.outsideCpuMs = std::max(0.0, m_current.cpuMs - m_eventsCpuMs);
        m_current.synchronised = m_synchronising;
        if (m_current.cpuMs > m_longest.cpuMs) {
            m_longest = std::move(m_current);
        }
        m_longest.wallMs = std::max(m_longest.wallMs, m_current.wallMs);
    }

    GPollFunc m_poll = nullptr;
    QThread* m_thread = nullptr;
    std::uint64_t m_serial = 0;
    double m_cpuAtStart = 0;
    double m_eventsCpuMs = 0;
    QElapsedTimer m_wall;
    std::atomic<bool> m_synchronising{false};
    Pass m_current;
    Pass m_longest;
};

class StepTimingApplication final : public QGuiApplication
{
public:
    StepTimingApplication(int& argc, char** argv)
        : QGuiApplication(argc, argv)
    {
        m_clock.start();
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        static thread_local int depth = 0;
        if (depth > 0 || QThread::currentThread() != thread()) {
            ++depth;
            const bool handled = QGuiApplication::notify(receiver, event);
            --depth;
            return handled;
        }
        const QEvent::Type type = event->type();
        const char* className = receiver->metaObject()->className();
        const std::uint64_t pass = m_passes.Serial();
        const double cpuAtStart = GuiThreadCpuMilliseconds();
        QElapsedTimer wall;
        wall.start();
        ++depth;
        const bool handled = QGuiApplication::notify(receiver, event);
        --depth;
        const double cpu = GuiThreadCpuMilliseconds() - cpuAtStart;
        const double wallMs = double(wall.nsecsElapsed()) / 1e6;
        if (cpu > m_longest.cpuMs) {
            m_longest = {cpu, wallMs, type, className};
        }
        m_longest.wallMs = std::max(m_longest.wallMs, wallMs);
        if (m_passes.Installed()) {
            m_passes.AddEvent(cpu, wallMs, type, className, pass);
        }
        if (cpu >= WorkMs) {
            m_lastWork = m_clock.nsecsElapsed();
        }
        return handled;
    }

    void Reset()
    {
        m_longest = {};
        m_passes.Reset();
    }
    const Step& Longest() const { return m_longest; }
    PassTiming& Passes() { return m_passes; }
    // On the clock below: when the GUI thread last ended a step of work.
    qint64 LastWork() const { return m_lastWork; }
    qint64 Now() const { return m_clock.nsecsElapsed(); }

private:
    // A step below this changed nothing on the screen in what the benchmark walks: the frames that
    // follow only such steps (the renderer asking for frames on its own) showed the same picture, as
    // grabs of the window before and after them found.
    static constexpr double WorkMs = 1;

    QElapsedTimer m_clock;
    std::atomic<qint64> m_lastWork{0};
    Step m_longest;
    PassTiming m_passes;
};

StepTimingApplication& App()
{
    return *static_cast<StepTimingApplication*>(QCoreApplication::instance());
}

// An X server of the benchmark's own when none is named, with a window manager as the teacher's
// desktop has one; both end with the benchmark.
class OwnDisplay
{
public:
    OwnDisplay()
    {
        if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
            return;
        }
        int number = 90;
        while (QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)) ||
               QFile::exists(u"/tmp/.X%1-lock"_s.arg(number))) {
            ++number;
        }
        const std::string display = ":" + std::to_string(number);
        m_server = Spawn({"Xvfb", display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
        for (int wait = 0; wait < 100 && !QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)); ++wait) {
            usleep(50000);
        }
        qputenv("DISPLAY", QByteArray::fromStdString(display));
        m_manager = Spawn({"openbox"});
        usleep(300000);
    }
    ~OwnDisplay()
    {
        for (pid_t pid : {m_manager, m_server}) {
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
    }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

private:
    static pid_t Spawn(std::vector<std::string> arguments)
    {
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return failed == 0 ? pid : 0;
    }

    pid_t m_server = 0;
    pid_t m_manager = 0;
};

bool Counting()
{
    static const bool counting = !qEnvironmentVariableIsEmpty("VELLORA_BENCH_COUNT");
    return counting;
}

// How long no frame comes before a visit counts as settled. Counted under callgrind, a frame takes
// seconds to come and the steps between frames wait for them: after the quiet of a real window the
// count ended with the page's first frames, before its pane and grid were made.
qint64 QuietFor()
{
    return Counting() ? 10'000 : QuietMs;
}

// A visit that never settles ends after this. Counted under callgrind, the renderer's frames take
// seconds each and the GUI thread makes its controls one a step: the visit runs for minutes.
qint64 VisitCapMs()
{
    return Counting() ? 1'800'000 : 10'000;
}

struct Visit
{
    double settledMs = 0;
    // The last frame before the quiet, also when it showed what the one before it did.
    double lastFrameMs = 0;
    double frames = 0;
    // All the GUI thread spent from the click to the end of the quiet after the settled screen (the
    // quiet's own checks cost little): a figure that a shared machine moves less than wall times.
    double guiCpuMs = 0;
    Step longest;
    Pass longestPass;
    bool quiet = false;
};

// From `open` until `ready` holds, a frame made after it held has been swapped, and the window has
// swapped no frame for QuietFor(). The screen is settled with the first frame swapped after the GUI
// thread's last step of work.
//
// `ready` is asked as each frame synchronises, while the GUI thread stands still for it, so that
// the frame is known to show the state it found: a page that a navigation pushes after a quiet
// wait (its data read on a worker) was ready on the GUI thread before its first frame, and a
// check of the quiet alone ended the visit before that frame came.
Visit Measure(QQuickWindow& window, const std::function<void()>& open, const std::function<bool()>& ready)
{
    StepTimingApplication& app = App();
    std::atomic<qint64> lastSwap{-1};
    std::atomic<qint64> shown{-1};
    std::atomic<int> frames{0};
    std::atomic<bool> readyInFrame{false};
    std::atomic<bool> readyShown{false};
    const qint64 start = app.Now();
    const QMetaObject::Connection synchronising = QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [&] {
            app.Passes().NoteSynchronising();
            if (!readyInFrame && ready()) {
                readyInFrame = true;
            }
        },
        Qt::DirectConnection);
    const QMetaObject::Connection connection = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            const qint64 now = app.Now();
            if (shown < 0 || app.LastWork() > shown) {
                shown = now;
            }
            lastSwap = now;
            ++frames;
            if (readyInFrame) {
                readyShown = true;
            }
        },
        Qt::DirectConnection);
    app.Reset();
    const double cpuAtStart = GuiThreadCpuMilliseconds();
    open();
    Visit visit;
    // The GUI thread waits for its events as the program's loop does: a loop that polled would keep
    // a core busy that the renderer and the workers need, most of all on two cores.
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        DeleteDropped();
        const qint64 swapped = lastSwap;
        if (readyShown && swapped >= 0 && app.Now() - swapped >= QuietFor() * 1000000 && ready()) {
            visit.quiet = true;
            loop.quit();
        } else if (app.Now() - start >= VisitCapMs() * 1000000) {
            loop.quit();
        }
    });
    tick.start();
    loop.exec();
    QObject::disconnect(connection);
    QObject::disconnect(synchronising);
    visit.guiCpuMs = GuiThreadCpuMilliseconds() - cpuAtStart;
    visit.settledMs = shown >= 0 ? double(shown - start) / 1e6 : 0;
    visit.lastFrameMs = lastSwap >= 0 ? double(lastSwap - start) / 1e6 : 0;
    visit.frames = frames;
    visit.longest = app.Longest();
    visit.longestPass = app.Passes().Longest();
    return visit;
}

template <typename Match>
QQuickItem* FindItem(QQuickItem* root, const Match& match)
{
    if (root == nullptr) {
        return nullptr;
    }
    if (root->isVisible() && match(root)) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = FindItem(child, match)) {
            return found;
        }
    }
    return nullptr;
}

// A press and release in the middle of the item, as the window system hands them to the window: each
// followed by a turn of the event loop, so that they fall in passes of their own as a person's do.
bool Click(QQuickWindow& window, QQuickItem* item)
{
    if (item == nullptr) {
        return false;
    }
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    App().Passes().Restart();
    QTest::mousePress(&window, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, centre);
    return true;
}

MainViewModel& Main(SchoolYearProgram& program)
{
    return program.Provider().GetRequiredService<MainViewModel>();
}

INavigationService& Navigation(SchoolYearProgram& program)
{
    return program.Provider().GetRequiredService<INavigationService>();
}

// The navigations a row's click starts, kept until the program that runs them ends.
std::vector<QCoro::Task<void>>& Started()
{
    static std::vector<QCoro::Task<void>> tasks;
    return tasks;
}

bool ClickPaneButton(SchoolYearProgram& program, Command* (MainViewModel::*command)() const)
{
    QObject* wanted = (Main(program).*command)();
    return Click(*program.Window(), FindItem(program.Window()->contentItem(), [wanted](QQuickItem* item) {
        return item->objectName() == u"PaneButton"_s && item->property("command").value<QObject*>() == wanted;
    }));
}

bool ClickNamed(SchoolYearProgram& program, const QString& name)
{
    return Click(*program.Window(), FindItem(program.Window()->contentItem(), [&name](QQuickItem* item) {
        return item->objectName() == name;
    }));
}

struct SchoolYearChoice
{
    int course = 0;
    int student = 0;
    int lesson = 0;
};

// The largest course, its first student and its lesson nearest to today: the fullest pages.
SchoolYearChoice Choose(SchoolYearProgram& program)
{
    DataService& data = program.Provider().GetRequiredService<DataService>();
    SchoolYearChoice choice;
    qsizetype most = -1;
    for (const Course& course : data.GetCourses(false, false)) {
        const QList<Student> students = data.GetStudents(course.id);
        if (students.size() > most) {
            most = students.size();
            choice.course = course.id;
            choice.student = students.isEmpty() ? 0 : students.front().id;
        }
    }
    for (const Course& course : data.GetCourses(false, false)) {
        if (course.id != choice.course) {
            continue;
        }
        for (const Appointment& lesson : data.GetAppointments(course, true)) {
            if (lesson.firstDay > MidYear()) {
                break;
            }
            choice.lesson = lesson.id;
        }
    }
    return choice;
}

struct Page
{
    std::string name;
    // Clicks what the teacher clicks; false when it is not on the screen.
    std::function<bool(SchoolYearProgram&, const SchoolYearChoice&)> open;
    std::function<bool(SchoolYearProgram&)> ready;
};

std::function<bool(SchoolYearProgram&, const SchoolYearChoice&)> Pane(Command* (MainViewModel::*command)()
                                                                          const)
{
    return [command](SchoolYearProgram& program, const SchoolYearChoice&) {
        return ClickPaneButton(program, command);
    };
}

std::function<bool(SchoolYearProgram&, const SchoolYearChoice&)> Tab(const QString& name)
{
    return [name](SchoolYearProgram& program, const SchoolYearChoice&) { return ClickNamed(program, name); };
}

std::function<bool(SchoolYearProgram&)> Ended(Command* (MainViewModel::*command)() const)
{
    return [command](SchoolYearProgram& program) { return !(Main(program).*command)()->running(); };
}

std::function<bool(SchoolYearProgram&)> On(const QString& key)
{
    return [key](SchoolYearProgram& program) { return Navigation(program).IsCurrentPage(key); };
}

// In the order a teacher's round takes; each page is opened from the one before it. The course, the
// student and the lesson open as a click on their row in a list does.
std::vector<Page> Round()
{
    return {
        {"schedule", Pane(&MainViewModel::ShowScheduleCommand),
         [](SchoolYearProgram& program) {
             auto* week = qobject_cast<ScheduleWeekModel*>(Navigation(program).CurrentViewModel());
             return week != nullptr && !week->Items().isEmpty();
         }},
        {"home", Pane(&MainViewModel::ShowHomeCommand), Ended(&MainViewModel::ShowHomeCommand)},
        {"courses", Pane(&MainViewModel::ShowNewCoursesCommand),
         Ended(&MainViewModel::ShowNewCoursesCommand)},
        {"course",
         [](SchoolYearProgram& program, const SchoolYearChoice& choice) {
             Navigation(program).NavigateToCourse(choice.course);
             return true;
         },
         On(u"Views.CourseView"_s)},
        {"students", Pane(&MainViewModel::ShowStudentsCommand), Ended(&MainViewModel::ShowStudentsCommand)},
        {"student",
         [](SchoolYearProgram& program, const SchoolYearChoice& choice) {
             Navigation(program).NavigateToStudent(choice.student);
             return true;
         },
         [](SchoolYearProgram&) { return true; }},
        {"checklists", Pane(&MainViewModel::ShowChecklistsCommand),
         Ended(&MainViewModel::ShowChecklistsCommand)},
        {"settings", Pane(&MainViewModel::ShowPreferencesCommand),
         Ended(&MainViewModel::ShowPreferencesCommand)},
        {"sync", Tab(u"SyncTab"_s), [](SchoolYearProgram&) { return true; }},
        {"lesson",
         [](SchoolYearProgram& program, const SchoolYearChoice& choice) {
             Started().push_back(Navigation(program).NavigateTo(
                 u"Views.LessonView"_s,
                 u"Views.CourseDetailView___%1___%2"_s.arg(choice.course).arg(choice.lesson)));
             return true;
         },
         On(u"Views.LessonView"_s)},
        {"lesson grading tab", Tab(u"GradingTab"_s), [](SchoolYearProgram&) { return true; }},
        {"lesson planning tab", Tab(u"LessonPlanningTab"_s), [](SchoolYearProgram&) { return true; }},
        {"lesson preparations tab", Tab(u"PreparationsTab"_s), [](SchoolYearProgram&) { return true; }},
        {"lesson attendance tab", Tab(u"AttendanceTab"_s), [](SchoolYearProgram&) { return true; }},
    };
}

double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Max(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

struct Figures
{
    std::vector<double> settled;
    std::vector<double> stepCpu;
    std::vector<double> stepWall;
    std::vector<double> lastFrame;
    std::vector<double> frames;
    std::vector<double> guiCpu;
    std::string worstStep;
    double worstCpu = -1;
    int notQuiet = 0;
    std::vector<double> passCpu;
    std::vector<double> passWall;
    // The longest pass of all visits.
    Pass worstPass;

    void Add(const Visit& visit)
    {
        settled.push_back(visit.settledMs);
        stepCpu.push_back(visit.longest.cpuMs);
        stepWall.push_back(visit.longest.wallMs);
        lastFrame.push_back(visit.lastFrameMs);
        frames.push_back(visit.frames);
        guiCpu.push_back(visit.guiCpuMs);
        notQuiet += visit.quiet ? 0 : 1;
        if (visit.longest.cpuMs > worstCpu) {
            worstCpu = visit.longest.cpuMs;
            worstStep = Name(visit.longest);
        }
        passCpu.push_back(visit.longestPass.cpuMs);
        passWall.push_back(visit.longestPass.wallMs);
        if (visit.longestPass.cpuMs > worstPass.cpuMs) {
            worstPass = visit.longestPass;
        }
    }

    static std::string Name(const Step& step)
    {
        return step.receiver + " event " + std::to_string(int(step.type));
    }
};

const char* Verdict(double value, double goal)
{
    return value <= goal ? "ok" : "OVER";
}

void PrintHeader(const char* title)
{
    double load[1] = {0};
    getloadavg(load, 1);
    // The cores the process may run on: two under taskset -c 0,1.
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int usable = sched_getaffinity(0, sizeof(cores), &cores) == 0 ? CPU_COUNT(&cores) : 0;
    std::printf("\n%s (load %.1f, %d cores usable)\n", title, load[0], usable);
    std::printf("%-24s %-5s %9s %9s %4s %9s %9s %4s %9s %10s %6s %9s %9s %9s %4s %9s  %-42s %s\n", "page",
                "visit", "settled", "max", "goal", "step cpu", "max cpu", "goal", "max wall", "last frame",
                "frames", "gui cpu", "pass cpu", "max cpu", "goal", "max wall",
                "longest step (receiver, event type)", "longest pass: its events, its longest one");
    if (!App().Passes().Installed()) {
        std::printf("(passes not measured: the GUI thread's event dispatcher is not glib's)\n");
    }
}

void PrintRow(const std::string& page, const char* visit, const Figures& figures, double settledGoal)
{
    const double settledMedian = Median(figures.settled);
    const double cpuMax = Max(figures.stepCpu);
    const double passMax = Max(figures.passCpu);
    const std::string step = figures.worstStep + (figures.notQuiet > 0 ? " (never quiet)" : "");
    std::printf(
        "%-24s %-5s %7.1fms %7.1fms %4s %7.1fms %7.1fms %4s %7.1fms %8.0fms %6.0f %7.1fms %7.1fms %7.1fms "
        "%4s %7.1fms  %-42s %d, %s\n",
        page.c_str(), visit, settledMedian, Max(figures.settled), Verdict(settledMedian, settledGoal),
        Median(figures.stepCpu), cpuMax, Verdict(cpuMax, StepGoalMs), Max(figures.stepWall),
        Median(figures.lastFrame), Median(figures.frames), Median(figures.guiCpu), Median(figures.passCpu),
        passMax, Verdict(passMax, StepGoalMs), Max(figures.passWall), step.c_str(), figures.worstPass.events,
        Figures::Name(figures.worstPass.longest).c_str());
}

// What each longest pass over the goal held: the events of a millisecond or more, longest first,
// and the time spent outside any event.
void PrintOverGoal(const std::vector<std::pair<std::string, const Figures*>>& rows)
{
    bool any = false;
    for (const auto& [name, figures] : rows) {
        const Pass& pass = figures->worstPass;
        if (pass.cpuMs <= StepGoalMs) {
            continue;
        }
        if (!any) {
            std::printf(
                "Longest passes over the goal (cpu, wall; events in the pass; its events of %.0f ms or "
                "more):\n",
                Pass::HeldMs);
            any = true;
        }
        std::printf("  %-30s %6.1fms %6.1fms %3d events:", name.c_str(), pass.cpuMs, pass.wallMs,
                    pass.events);
        for (const Step& event : pass.held) {
            std::printf(" %s %.1fms,", Figures::Name(event).c_str(), event.cpuMs);
        }
        std::printf(" outside events %.1fms%s\n", pass.outsideCpuMs,
                    pass.synchronised ? "; a frame synchronised in it" : "");
    }
}

constexpr int VisitsPerRound = 3;

// Under callgrind (--instr-atstart=no), VELLORA_BENCH_COUNT=PAGE:ROUND counts the instructions of
// that one visit (round 0 is the first visit, 1 the next) and ends the benchmark after it: a count
// that a shared machine's load does not move, where the times of a few milliseconds drown in it.
bool CountsInstructions(const std::string& page, int round)
{
    static const QByteArray wanted = qgetenv("VELLORA_BENCH_COUNT");
    return Counting() && wanted.toStdString() == page + ":" + std::to_string(round);
}

void StartCounting([[maybe_unused]] bool count)
{
#ifdef CALLGRIND_START_INSTRUMENTATION
    if (count) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_START_INSTRUMENTATION;
    }
#endif
}

void StopCounting([[maybe_unused]] bool count, [[maybe_unused]] const std::string& page,
                  [[maybe_unused]] int round)
{
#ifdef CALLGRIND_STOP_INSTRUMENTATION
    if (count) {
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT((page + ":" + std::to_string(round)).c_str());
    }
#endif
}

// A wide window with the pane pinned, so that its buttons are one click away as on a teacher's desk.
std::unique_ptr<SchoolYearProgram> StartProgram()
{
    return std::make_unique<SchoolYearProgram>(
        [](IVelloraSettingsService& settings) { settings.SetIsNavigationPanePinned(true); },
        QSize(1600, 1000));
}

// Every page of the round, first visit and later ones, in a program started anew each iteration.
void BM_WindowPages(benchmark::State& state)
{
    DateTime::SetClock(MidYear);
    const std::vector<Page> pages = Round();
    std::map<std::string, std::map<bool, Figures>> figures;
    for (auto _ : state) {
        const auto started = StartProgram();
        SchoolYearProgram& program = *started;
        if (!program.Started()) {
            state.SkipWithError("the program did not start");
            break;
        }
        const SchoolYearChoice choice = Choose(program);
        QQuickWindow& window = *program.Window();
        double roundMs = 0;
        bool counted = false;
        for (int visit = 0; visit < VisitsPerRound && !counted; ++visit) {
            for (const Page& page : pages) {
                bool clicked = false;
                const bool count = CountsInstructions(page.name, visit);
                StartCounting(count);
                const Visit seen = Measure(
                    window, [&] { clicked = page.open(program, choice); },
                    [&] { return page.ready(program); });
                StopCounting(count, page.name, visit);
                if (count) {
                    counted = true;
                    break;
                }
                if (!clicked) {
                    state.SkipWithError(("nothing to click for the " + page.name + " page").c_str());
                    return;
                }
                figures[page.name][visit > 0].Add(seen);
                roundMs += seen.settledMs;
            }
        }
        state.SetIterationTime(roundMs / 1e3);
        Started().clear();
        if (counted) {
            state.SkipWithError("one visit counted under callgrind; no figures");
            break;
        }
    }
    PrintHeader("Pages in the window: from the click to the settled screen");
    double worstSettled = 0;
    double worstStep = 0;
    double worstPass = 0;
    std::vector<std::pair<std::string, const Figures*>> rows;
    for (const Page& page : pages) {
        for (const bool later : {false, true}) {
            const Figures& row = figures[page.name][later];
            const char* visit = later ? "later" : "first";
            PrintRow(page.name, visit, row, SettledGoalMs);
            rows.emplace_back(page.name + " " + visit, &row);
            worstSettled = std::max(worstSettled, Median(row.settled));
            worstStep = std::max(worstStep, Max(row.stepCpu));
            worstPass = std::max(worstPass, Max(row.passCpu));
        }
    }
    PrintOverGoal(rows);
    std::fflush(stdout);
    state.counters["worst_settled_ms"] = worstSettled;
    state.counters["worst_step_cpu_ms"] = worstStep;
    state.counters["worst_pass_cpu_ms"] = worstPass;
    RecordMachineLoad(state);
    DateTime::SetClock({});
}
BENCHMARK(BM_WindowPages)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

constexpr int Turns = 20;

// The schedule's next-page button, clicked 20 times a program, each turn to its settled screen.
void BM_WindowPageTurn(benchmark::State& state)
{
    DateTime::SetClock(MidYear);
    Figures turns;
    double lessons = 0;
    for (auto _ : state) {
        const auto started = StartProgram();
        SchoolYearProgram& program = *started;
        if (!program.Started() || !ClickPaneButton(program, &MainViewModel::ShowScheduleCommand)) {
            state.SkipWithError("the schedule did not open");
            break;
        }
        SchoolYearProgram::Settle(1000);
        auto* week = qobject_cast<ScheduleWeekModel*>(Navigation(program).CurrentViewModel());
        if (week == nullptr) {
            state.SkipWithError("the schedule shows no week");
            break;
        }
        double iteration = 0;
        for (int turn = 0; turn < Turns; ++turn) {
            const QDateTime before = week->CurrentWeek();
            const Visit seen = Measure(
                *program.Window(), [&] { ClickNamed(program, u"NextPageButton"_s); },
                [&] { return week->CurrentWeek() != before; });
            turns.Add(seen);
            iteration += seen.settledMs;
            lessons += double(week->Items().size());
        }
        state.SetIterationTime(iteration / 1e3);
    }
    PrintHeader("The schedule's page turn in the window");
    PrintRow("next week", "turn", turns, PageTurnGoalMs);
    PrintOverGoal({{"next week turn", &turns}});
    std::printf("lessons and appointments a week: %.0f\n", lessons / double(Turns * state.iterations()));
    std::fflush(stdout);
    state.counters["turn_settled_ms"] = Median(turns.settled);
    state.counters["turn_step_cpu_ms"] = Max(turns.stepCpu);
    state.counters["turn_pass_cpu_ms"] = Max(turns.passCpu);
    RecordMachineLoad(state);
    DateTime::SetClock({});
}
BENCHMARK(BM_WindowPageTurn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    OwnDisplay display;
    PrepareAsTheProgramStarts("xcb");
    StepTimingApplication app(argc, argv);
    app.Passes().Install();
    return RunRegisteredBenchmarks(argc, argv);
}
