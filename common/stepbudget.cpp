#include "stepbudget.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <ctime>

namespace vellora {

qint64 StepBudget::ThreadTimeNs()
{
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0) {
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }
#endif
    // Where the thread's own clock cannot be read, wall time serves.
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed();
}

namespace {

// The application thread's processor time when its event loop last went to wait for events: every
// turn of the loop goes there once (and returns at once when something is due), so it marks the
// start of the pass under way. Sleeping costs no processor time, so the wait itself is not counted.
// Read and written on that thread only.
struct PassStart
{
    bool watching = false;
    qint64 ns = -1;
};

PassStart& ApplicationPassStart()
{
    static PassStart start;
    return start;
}

} // namespace

qint64 StepBudget::StartNs()
{
    const qint64 now = ThreadTimeNs();
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        return now;
    }
    PassStart& start = ApplicationPassStart();
    if (!start.watching) {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (dispatcher == nullptr) {
            return now;
        }
        start.watching = true;
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                         [] { ApplicationPassStart().ns = ThreadTimeNs(); });
        QObject::connect(dispatcher, &QObject::destroyed, [] { ApplicationPassStart() = {}; });
    }
    return start.ns >= 0 && start.ns <= now ? start.ns : now;
}

} // namespace vellora
