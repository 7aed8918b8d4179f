#include "common/awaitsignal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace vellora {
namespace {

using namespace std::chrono_literals;

class Ticker : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void ticked(int value);
};

void ProcessEvents()
{
    for (int pass = 0; pass < 5; ++pass) {
        QCoreApplication::processEvents();
    }
}

// Runs the event loop until `done` holds. The limit only ends a wait that would never end: a loaded
// machine may pause the process past a short time limit before its timer is handled.
bool ProcessEventsUntil(const bool& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return done;
}

// Waits for `count` ticks, one wait after the other, as a loop that waits until its state is reached.
QCoro::Task<void> CollectTicks(Ticker& ticker, int count, std::vector<int>& received)
{
    for (int i = 0; i < count; ++i) {
        received.push_back(co_await AwaitSignal(&ticker, &Ticker::ticked));
    }
}

TEST(AwaitSignal, ASignalThatFiresTwiceInOnePassResumesTheWaitOnce)
{
    Ticker ticker;
    std::vector<int> received;
    QCoro::Task<void> collecting = CollectTicks(ticker, 2, received);
    // Both emissions are queued before the waiting coroutine runs again; the second belongs to the
    // first wait, which is over when it arrives, and must not reach the next one.
    Q_EMIT ticker.ticked(1);
    Q_EMIT ticker.ticked(2);
    ProcessEvents();
    EXPECT_EQ(received, std::vector<int>{1});
    Q_EMIT ticker.ticked(3);
    ProcessEvents();
    EXPECT_EQ(received, (std::vector<int>{1, 3}));
    EXPECT_TRUE(collecting.isReady());
}

TEST(AwaitSignal, AWaitThatEndedLeavesNothingForALaterEmission)
{
    // The waiting coroutine is over (and its frame freed) before the second queued call arrives.
    Ticker ticker;
    std::vector<int> received;
    auto collecting = std::make_unique<QCoro::Task<void>>(CollectTicks(ticker, 1, received));
    Q_EMIT ticker.ticked(1);
    Q_EMIT ticker.ticked(2);
    Q_EMIT ticker.ticked(3);
    ProcessEvents();
    ASSERT_TRUE(collecting->isReady());
    collecting.reset();
    Q_EMIT ticker.ticked(4);
    ProcessEvents();
    EXPECT_EQ(received, std::vector<int>{1});
}

TEST(AwaitSignal, AGoneSenderGivesTheDefaultValueAtOnce)
{
    auto ticker = std::make_unique<Ticker>();
    QPointer<Ticker> gone(ticker.get());
    ticker.reset();
    std::optional<int> value;
    QCoro::Task<void> waiting = [](Ticker* sender, std::optional<int>& value) -> QCoro::Task<void> {
        value = co_await AwaitSignal(sender, &Ticker::ticked);
    }(gone.data(), value);
    EXPECT_TRUE(waiting.isReady());
    EXPECT_EQ(value, 0);
}

// A sender that goes during the wait never emits; the wait ends with the default value once the
// event loop runs, instead of keeping its coroutine and every caller above it suspended for good.
// One that emitted before it went gives the emitted value, and a wait already over stays over.
TEST(AwaitSignal, ASenderThatGoesDuringTheWaitEndsItWithTheDefaultValue)
{
    struct Case
    {
        const char* name;
        bool emitFirst;
        std::optional<int> expected;
    };
    for (const Case& c : {Case{"gone", false, 0}, Case{"emitted, then gone", true, 5}}) {
        auto ticker = std::make_unique<Ticker>();
        std::optional<int> value;
        QCoro::Task<void> waiting = [](Ticker* sender, std::optional<int>& value) -> QCoro::Task<void> {
            value = co_await AwaitSignal(sender, &Ticker::ticked);
        }(ticker.get(), value);
        if (c.emitFirst) {
            Q_EMIT ticker->ticked(5);
            ProcessEvents();
        }
        ticker.reset();
        EXPECT_EQ(waiting.isReady(), c.emitFirst) << c.name;
        ProcessEvents();
        EXPECT_TRUE(waiting.isReady()) << c.name;
        EXPECT_EQ(value, c.expected) << c.name;
    }
}

struct TimeoutCase
{
    enum When
    {
        AtOnce,
        Never,
        AfterTheLimit, // once the time limit has ended the wait
    };
    const char* name;
    When emitted;
    std::optional<int> expected;
};

class AwaitSignalWithTimeout : public ::testing::TestWithParam<TimeoutCase>
{};

TEST_P(AwaitSignalWithTimeout, GivesTheValueOnlyWhenItCameInTime)
{
    Ticker ticker;
    bool done = false;
    std::optional<int> value = -1;
    QCoro::Task<void> waiting = [](Ticker& ticker, bool& done,
                                   std::optional<int>& value) -> QCoro::Task<void> {
        value = co_await AwaitSignal(&ticker, &Ticker::ticked, 40ms);
        done = true;
    }(ticker, done, value);
    if (GetParam().emitted == TimeoutCase::AtOnce) {
        Q_EMIT ticker.ticked(7);
    }
    ASSERT_TRUE(ProcessEventsUntil(done));
    EXPECT_EQ(value, GetParam().expected);
    if (GetParam().emitted == TimeoutCase::AfterTheLimit) {
        Q_EMIT ticker.ticked(7);
        ProcessEvents();
        EXPECT_EQ(value, GetParam().expected);
    }
    // An emission after the wait is over changes nothing.
    Q_EMIT ticker.ticked(8);
    ProcessEvents();
    EXPECT_EQ(value, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AwaitSignalWithTimeout,
                         ::testing::Values(TimeoutCase{"InTime", TimeoutCase::AtOnce, 7},
                                           TimeoutCase{"Never", TimeoutCase::Never, std::nullopt},
                                           TimeoutCase{"TooLate", TimeoutCase::AfterTheLimit, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vellora

#include "awaitsignal_test.moc"
