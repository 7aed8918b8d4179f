#include "common/guithreadcall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace vellora {
namespace {

using namespace std::chrono_literals;

// Lets the GUI thread work through its queue until the future is done.
template <typename T>
void WaitFor(const QFuture<T>& future)
{
    QElapsedTimer timer;
    timer.start();
    while (!future.isFinished() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(future.isFinished());
}

// Starts the call from a worker thread, as services off the GUI thread do.
template <typename T>
QFuture<T> CallFromWorker(std::function<QCoro::Task<T>()> function)
{
    QFuture<T> future;
    std::thread worker([&] { future = InvokeOnGuiThread<T>(std::move(function)); });
    worker.join();
    return future;
}

QCoro::Task<int> Delayed(int value)
{
    QTimer timer;
    timer.start(5ms);
    co_await timer;
    co_return value;
}

TEST(GuiThreadCall, RunsOnTheGuiThreadAndHandsBackTheValue)
{
    QThread* seen = nullptr;
    const QFuture<int> future = CallFromWorker<int>([&seen]() -> QCoro::Task<int> {
        seen = QThread::currentThread();
        co_return co_await Delayed(42);
    });
    WaitFor(future);
    EXPECT_EQ(seen, QCoreApplication::instance()->thread());
    EXPECT_EQ(future.result(), 42);
}

struct FailureCase
{
    const char* name;
    std::function<QCoro::Task<int>()> function;
};

QCoro::Task<int> ThrowsAfterSuspending()
{
    co_await Delayed(0);
    throw std::runtime_error("after");
}

QCoro::Task<int> ThrowsAtOnce()
{
    throw std::runtime_error("before");
    co_return 0;
}

TEST(GuiThreadCall, ErrorsOfTheFunctionReachTheCaller)
{
    const FailureCase cases[] = {
        {"before its first suspension", &ThrowsAtOnce},
        {"after a suspension", &ThrowsAfterSuspending},
    };
    for (const FailureCase& c : cases) {
        const QFuture<int> future = CallFromWorker<int>(c.function);
        WaitFor(future);
        EXPECT_THROW(future.result(), std::runtime_error) << c.name;
    }
}

TEST(GuiThreadCall, CancelledFunctionGivesCancelledFuture)
{
    const QFuture<int> future = CallFromWorker<int>([]() -> QCoro::Task<int> {
        co_await Delayed(0);
        throw OperationCanceledError(QStringLiteral("stopped"));
    });
    WaitFor(future);
    EXPECT_TRUE(future.isCanceled());
}

TEST(GuiThreadCall, MissingFunctionFails)
{
    const QFuture<int> future = InvokeOnGuiThread<int>({});
    ASSERT_TRUE(future.isFinished());
    EXPECT_THROW(future.result(), ArgumentError);
}

TEST(GuiThreadCall, VoidFunctionsComplete)
{
    bool ran = false;
    const QFuture<void> future = CallFromWorker<void>([&ran]() -> QCoro::Task<void> {
        ran = true;
        co_return;
    });
    WaitFor(future);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(future.isCanceled());
}

} // namespace
} // namespace vellora
