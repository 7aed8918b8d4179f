#include "core/workerpool.h"

#include "common/error.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

class WorkerPoolTest : public ::testing::Test
{
protected:
    void TearDown() override { WorkerPool::SetThreadCount(0); }
};

TEST_F(WorkerPoolTest, CallsEveryIndexOnceWithAnyNumberOfThreads)
{
    for (const int threads : {1, 2, 8}) {
        for (const qsizetype count : {qsizetype(0), qsizetype(1), qsizetype(7), qsizetype(5000)}) {
            WorkerPool::SetThreadCount(threads);
            std::vector<std::atomic<int>> calls(static_cast<std::size_t>(count));
            WorkerPool::For(count, [&](qsizetype i) { ++calls[std::size_t(i)]; });
            for (qsizetype i = 0; i < count; ++i) {
                ASSERT_EQ(calls[std::size_t(i)].load(), 1)
                    << threads << " threads, index " << i << " of " << count;
            }
        }
    }
}

TEST_F(WorkerPoolTest, TheFirstErrorReachesTheCallerAndStopsTheRest)
{
    WorkerPool::SetThreadCount(4);
    std::atomic<int> calls{0};
    try {
        WorkerPool::For(100000, [&](qsizetype i) {
            ++calls;
            if (i == 10) {
                throw FormatError(u"piece 10 failed"_s);
            }
        });
        FAIL() << "no error";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.Message(), u"piece 10 failed"_s);
    }
    EXPECT_LT(calls.load(), 100000);
}

// Every thread of the shared pool waits for something else: the caller does the whole job alone.
TEST_F(WorkerPoolTest, FinishesWhileThePoolIsBusy)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore release;
    QSemaphore started;
    const int busy = pool->maxThreadCount();
    for (int i = 0; i < busy; ++i) {
        pool->start([&] {
            started.release();
            release.acquire();
        });
    }
    started.acquire(busy);
    WorkerPool::SetThreadCount(8);
    std::atomic<int> calls{0};
    WorkerPool::For(1000, [&](qsizetype) { ++calls; });
    EXPECT_EQ(calls.load(), 1000);
    release.release(busy);
    pool->waitForDone();
}

} // namespace
} // namespace vellora
