#pragma once

// What the page benchmarks share: the school year as a page's services (schoolyearpages.h), the
// event loop run until a page is ready, and the page's QML in an offscreen view.
#include "schoolyearpages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickView>
#include <QSize>
#include <QString>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

namespace vellora::bench {

// An engine that finds the program's QML modules.
struct PageEngine : QQmlEngine
{
    PageEngine();
};

// The QML file in a view of the given size, bound to the view model as its `viewModel`; not yet
// drawn (grabWindow draws it).
std::unique_ptr<QQuickView> ShowPage(QQmlEngine& engine, QObject* viewModel, const QString& file,
                                     QSize size = QSize(1024, 760));

// The GUI thread's own CPU time so far, in nanoseconds.
inline qint64 ThreadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Runs the event loop until the condition holds; the longest single step goes to `longest`, in
// nanoseconds. A step is one pass of the event loop, which also waits there for a worker's answer;
// `longestCpu`, when given, takes the longest step's CPU time of the GUI thread, which leaves that
// wait out: the time the window could not answer.
template <typename Condition>
void RunUntil(Condition condition, qint64& longest, qint64* longestCpu = nullptr)
{
    QElapsedTimer step;
    while (!condition()) {
        step.start();
        const qint64 cpuBefore = ThreadCpuNanoseconds();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        longest = std::max(longest, step.nsecsElapsed());
        if (longestCpu != nullptr) {
            *longestCpu = std::max(*longestCpu, ThreadCpuNanoseconds() - cpuBefore);
        }
    }
}

} // namespace vellora::bench
