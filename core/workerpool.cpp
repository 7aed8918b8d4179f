#include "workerpool.h"

#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

namespace vellora {

namespace {

std::atomic<int> configuredThreads{0};

} // namespace

int WorkerPool::ThreadCount()
{
    const int configured = configuredThreads.load();
    return configured > 0 ? configured : std::max(1, QThread::idealThreadCount());
}

void WorkerPool::SetThreadCount(int count)
{
    configuredThreads.store(std::max(0, count));
}

void WorkerPool::Run(qsizetype count, const std::function<void(qsizetype, qsizetype)>& work)
{
    if (count <= 0) {
        return;
    }
    const int threads = ThreadCount();
    // Pieces small enough to even out the threads, large enough that taking one costs nothing.
    const qsizetype batch = std::clamp<qsizetype>(count / (qsizetype(threads) * 16), 1, 256);
    struct Shared
    {
        std::atomic<qsizetype> next{0};
        std::atomic<bool> failed{false};
        QMutex mutex;
        std::exception_ptr failure;
        QSemaphore finished;
    };
    // Shared by the helpers: one may still be leaving the semaphore when the caller returns.
    const auto shared = std::make_shared<Shared>();
    const auto loop = [shared, &work, count, batch] {
        while (!shared->failed.load(std::memory_order_relaxed)) {
            const qsizetype begin = shared->next.fetch_add(batch);
            if (begin >= count) {
                break;
            }
            try {
                work(begin, std::min(count, begin + batch));
            } catch (...) {
                const QMutexLocker lock(&shared->mutex);
                if (!shared->failure) {
                    shared->failure = std::current_exception();
                }
                shared->failed = true;
            }
        }
    };
    const qsizetype pieces = (count + batch - 1) / batch;
    const int helpers = int(std::min<qsizetype>(threads - 1, pieces - 1));
    int started = 0;
    for (int i = 0; i < helpers; ++i) {
        // A helper only ever waits for pieces, never for another job: the pool cannot deadlock.
        if (!QThreadPool::globalInstance()->tryStart([shared, loop] {
                loop();
                shared->finished.release();
            })) {
            break;
        }
        ++started;
    }
    loop();
    shared->finished.acquire(started);
    if (shared->failure) {
        std::rethrow_exception(shared->failure);
    }
}

} // namespace vellora
