#include "stepbudget.h"

#include <QElapsedTimer>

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

} // namespace vellora
