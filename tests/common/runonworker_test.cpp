#include "common/error.h"
#include "common/messageof.h"
#include "common/runonworker.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace vellora {
namespace {

// What the awaiter caught: the dynamic type and the text.
struct Caught
{
    std::string type;
    QString text;
};

// QCoro::waitFor never returns when the task it waits for throws: the error is caught in a
// coroutine here.
template <typename T>
QCoro::Task<Caught> CatchFrom(QCoro::Task<T> running)
{
    try {
        co_await std::move(running);
    } catch (const std::exception& e) {
        co_return Caught{typeid(e).name(), MessageOf(e)};
    }
    co_return Caught{"none", QString()};
}

// The worker's error reaches the awaiter as itself: the handler that catches IoError or reads the
// message of a vellora::Error must see it, not a QUnhandledException.
TEST(RunOnWorker, CarriesTheWorkersErrorWithItsKindAndText)
{
    struct Case
    {
        const char* name;
        std::function<int()> work;
        std::string type;
        QString text;
    };
    const Case cases[] = {
        {"our error", []() -> int { throw IoError(QStringLiteral("Die Datei ist gesperrt")); },
         typeid(IoError).name(), QStringLiteral("Die Datei ist gesperrt")},
        {"argument error", []() -> int { throw ArgumentError(QStringLiteral("index")); },
         typeid(ArgumentError).name(), QStringLiteral("index")},
        {"cancelled work", []() -> int { throw OperationCanceledError(); },
         typeid(OperationCanceledError).name(), QStringLiteral("The operation was canceled.")},
        {"standard error", []() -> int { throw std::runtime_error("plain"); },
         typeid(std::runtime_error).name(), QStringLiteral("plain")},
    };
    for (const Case& c : cases) {
        const Caught caught = QCoro::waitFor(CatchFrom<int>(RunOnWorker(c.work)));
        EXPECT_EQ(caught.type, c.type) << c.name;
        EXPECT_EQ(caught.text, c.text) << c.name;
    }
}

TEST(RunOnWorker, RunsOnAWorkerAndHandsBackTypedAndMoveOnlyResults)
{
    QThread* ran = nullptr;
    const int value = QCoro::waitFor(RunOnWorker([&ran] {
        ran = QThread::currentThread();
        return 42;
    }));
    EXPECT_EQ(value, 42);
    EXPECT_NE(ran, QCoreApplication::instance()->thread());

    const std::unique_ptr<QString> owned =
        QCoro::waitFor(RunOnWorker([] { return std::make_unique<QString>(QStringLiteral("moved")); }));
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(*owned, QStringLiteral("moved"));

    bool done = false;
    QCoro::waitFor(RunOnWorker([&done] { done = true; }));
    EXPECT_TRUE(done);
}

// What the work captured goes on the worker before the awaiter runs on, so a caller that frees
// what the capture refers to right after the await frees it last.
TEST(RunOnWorker, ReleasesTheWorksCapturesBeforeTheAwaiterResumes)
{
    auto held = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = held;
    const int read = QCoro::waitFor(RunOnWorker([held = std::move(held)] { return *held; }));
    EXPECT_EQ(read, 7);
    EXPECT_TRUE(watch.expired());
}

// A run the pool drops before it started (its queue was cleared) ends its awaiter with
// OperationCanceledError instead of leaving it suspended for ever.
TEST(RunOnWorker, ARunDroppedUnstartedIsCancelled)
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    QSemaphore started;
    QSemaphore release;
    QCoro::Task<void> blocking = RunOnWorker(pool, [&] {
        started.release();
        release.acquire();
    });
    started.acquire();
    bool ran = false;
    QCoro::Task<int> dropped = RunOnWorker(pool, [&ran] {
        ran = true;
        return 1;
    });
    pool.clear();
    release.release();
    const Caught caught = QCoro::waitFor(CatchFrom(std::move(dropped)));
    EXPECT_EQ(caught.type, typeid(OperationCanceledError).name());
    QCoro::waitFor(std::move(blocking));
    EXPECT_FALSE(ran);
}

// An owner waits for its runs though no awaiter is left: the work reads what the owner frees.
TEST(WorkerRuns, WaitForAllWaitsForRunsWhoseAwaiterIsGone)
{
    QSemaphore started;
    auto finished = std::make_shared<std::atomic_bool>(false);
    {
        WorkerRuns runs;
        {
            QCoro::Task<void> abandoned = runs.Run([&started, finished] {
                started.release();
                QThread::msleep(50);
                finished->store(true);
            });
        }
        started.acquire();
        runs.WaitForAll();
        EXPECT_TRUE(finished->load());
    }
}

} // namespace
} // namespace vellora
