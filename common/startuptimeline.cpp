/*
 * Records named moments with their thread and elapsed time in one process-wide timeline guarded by
 * a mutex. An atomic flag in front of it lets Mark return without locking while recording is off.
 * SwitchOn sets the timer and the gui thread before it raises the flag; Finish lowers it and takes
 * the marks out.
 */
#include "common/startuptimeline.h"

#include <QMutex>
#include <QThread>

#include <atomic>

namespace vellora::StartupTimeline {

namespace {

struct Timeline
{
    QMutex mutex;
    QElapsedTimer started;
    Qt::HANDLE gui = nullptr;
    std::vector<Qt::HANDLE> workers;
    std::vector<Moment> marks;
};

std::atomic<bool> switchedOn{false};

Timeline& TheTimeline()
{
    static Timeline timeline;
    return timeline;
}

} // namespace

void SwitchOn(const QElapsedTimer& started)
{
    Timeline& timeline = TheTimeline();
    const QMutexLocker lock(&timeline.mutex);
    timeline.started = started;
    timeline.gui = QThread::currentThreadId();
    switchedOn.store(true, std::memory_order_release);
}

bool IsOn()
{
    return switchedOn.load(std::memory_order_acquire);
}

void Mark(const char* what)
{
    if (IsOn()) {
        Mark(QString::fromUtf8(what));
    }
}

void Mark(const QString& what)
{
    if (!IsOn()) {
        return;
    }
    Timeline& timeline = TheTimeline();
    const Qt::HANDLE thread = QThread::currentThreadId();
    const QMutexLocker lock(&timeline.mutex);
    QString name = QStringLiteral("gui");
    if (thread != timeline.gui) {
        // A worker's number is its position in the list plus one: the first foreign thread is
        // "worker 1" and keeps that name until Finish clears the list.
        std::size_t index = 0;
        while (index < timeline.workers.size() && timeline.workers[index] != thread) {
            ++index;
        }
        if (index == timeline.workers.size()) {
            timeline.workers.push_back(thread);
        }
        name = QStringLiteral("worker %1").arg(index + 1);
    }
    // The time is read under the lock, so the marks of one timer are stored in order of time.
    timeline.marks.push_back({what, name, timeline.started.elapsed()});
}

std::vector<Moment> Finish()
{
    Timeline& timeline = TheTimeline();
    const QMutexLocker lock(&timeline.mutex);
    switchedOn.store(false, std::memory_order_release);
    std::vector<Moment> marks = std::move(timeline.marks);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly for the next run.
    timeline.marks.clear();
    timeline.workers.clear();
    return marks;
}

} // namespace vellora::StartupTimeline
