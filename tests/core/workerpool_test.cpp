/*
 * Checks the two ways of running work on other threads. WorkerPool::For spreads the indexes of a
 * loop over several threads and returns when they are done, while a BackgroundQueue runs posted
 * jobs one after another until Finish is called. In both, an exception thrown in the work comes
 * out in the calling thread, at For or at Finish, and work not yet begun is dropped.
 */
#include "core/backgroundqueue.h"
#include "core/workerpool.h"

#include "common/error.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

class WorkerPoolTest : public ::testing::Test
{
protected:
    // The thread count is set through a static call and would carry over into the next test.
    void TearDown() override { WorkerPool::SetThreadCount(0); }
};

TEST_F(WorkerPoolTest, CallsEveryIndexOnceWithAnyNumberOfThreads)
{
    for (const int threads : {1, 2, 8}) {
        // Covers no work at all, a single index, fewer indexes than the 8 threads, and far more.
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
    // The exact count depends on timing, since other threads may be past index 10 when it fails;
    // only that the loop ended early is certain.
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
    // Waits until each pool thread is inside its job; before that, For might still get a free one.
    started.acquire(busy);
    WorkerPool::SetThreadCount(8);
    std::atomic<int> calls{0};
    WorkerPool::For(1000, [&](qsizetype) { ++calls; });
    EXPECT_EQ(calls.load(), 1000);
    // Comes only after For has returned, so a For that waited for a pool thread would hang here.
    release.release(busy);
    // The jobs use the semaphores by reference, so they must end before those are destroyed.
    pool->waitForDone();
}

// The store decrypts one table behind the connection while it reads the next: the jobs run in the
// order posted, off the poster's thread, and the first failure reaches Finish while the jobs after
// it are skipped (a half-decrypted table must never be taken as loaded).
TEST(BackgroundQueueTest, RunsInOrderOffThePostersThreadAndReportsTheFirstFailure)
{
    struct Case
    {
        const char* name;
        int failingJob; // -1: none
        std::vector<int> expectedRuns;
    };
    const Case cases[] = {
        {"all succeed", -1, {0, 1, 2, 3}},
        {"the second fails", 1, {0, 1}},
        {"the last fails", 3, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // Needs no lock: the jobs never overlap, and the vector is read only after Finish.
        std::vector<int> runs;
        std::atomic<bool> onPosterThread{false};
        const std::thread::id poster = std::this_thread::get_id();
        BackgroundQueue queue;
        for (int job = 0; job < 4; ++job) {
            queue.Post([&, job] {
                onPosterThread = onPosterThread || std::this_thread::get_id() == poster;
                // Recorded before the throw, so the failing job counts as run: with job 1 failing,
                // 0 and 1 are listed while 2 and 3 are skipped.
                runs.push_back(job);
                if (job == c.failingJob) {
                    throw FormatError(u"job %1 failed"_s.arg(job));
                }
            });
        }
        if (c.failingJob < 0) {
            EXPECT_NO_THROW(queue.Finish()) << c.name;
        } else {
            try {
                queue.Finish();
                ADD_FAILURE() << c.name << ": no error";
            } catch (const FormatError& e) {
                EXPECT_EQ(e.Message(), u"job %1 failed"_s.arg(c.failingJob)) << c.name;
            }
        }
        EXPECT_EQ(runs, c.expectedRuns) << c.name;
        EXPECT_FALSE(onPosterThread) << c.name;
    }
}

TEST(BackgroundQueueTest, AnEmptyQueueFinishesAtOnce)
{
    BackgroundQueue queue;
    EXPECT_NO_THROW(queue.Finish());
}

} // namespace
} // namespace vellora
