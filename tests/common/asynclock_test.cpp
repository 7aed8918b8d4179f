#include "common/asynclock.h"
#include "common/guithreadcall.h"

#include <QCoreApplication>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace vellora {
namespace {

void ProcessEvents()
{
    for (int pass = 0; pass < 20; ++pass) {
        QCoreApplication::processEvents();
    }
}

// How one waiter ended; the marker it holds expires when its coroutine has run to its end.
struct Outcome
{
    bool acquired = false;
    bool cancelled = false;
};

QCoro::Task<void> Wait(AsyncLock& lock, std::shared_ptr<int> marker, Outcome& outcome)
{
    try {
        AsyncLock::Holder holder = co_await lock.Acquire();
        outcome.acquired = true;
    } catch (const OperationCanceledError&) {
        outcome.cancelled = true;
    }
    marker.reset();
}

// Waiters get the slot in turn; when the lock goes while some still wait, they end cancelled and
// their coroutines are freed instead of waiting for ever.
TEST(AsyncLock, WaitersGetTheSlotInTurnAndEndWhenTheLockGoes)
{
    auto lock = std::make_unique<AsyncLock>();
    std::optional<AsyncLock::Holder> first;
    [](AsyncLock& lock, std::optional<AsyncLock::Holder>& first) -> QCoro::Task<void> {
        first.emplace(co_await lock.Acquire());
    }(*lock, first);
    ASSERT_TRUE(first.has_value());

    std::vector<Outcome> outcomes(3);
    std::vector<std::weak_ptr<int>> frames;
    std::vector<QCoro::Task<void>> waits;
    for (Outcome& outcome : outcomes) {
        auto marker = std::make_shared<int>(0);
        frames.push_back(marker);
        waits.push_back(Wait(*lock, std::move(marker), outcome));
    }
    ProcessEvents();
    EXPECT_FALSE(outcomes[0].acquired);
    // The first waiter gets the slot once it is freed, and frees it in turn to the next.
    first.reset();
    ProcessEvents();
    EXPECT_TRUE(outcomes[0].acquired);
    EXPECT_TRUE(outcomes[1].acquired);
    EXPECT_TRUE(outcomes[2].acquired);

    // The slot held, two waiting, the lock destroyed.
    std::optional<AsyncLock::Holder> holding;
    [](AsyncLock& lock, std::optional<AsyncLock::Holder>& holding) -> QCoro::Task<void> {
        holding.emplace(co_await lock.Acquire());
    }(*lock, holding);
    std::vector<Outcome> late(2);
    std::vector<std::weak_ptr<int>> lateFrames;
    for (Outcome& outcome : late) {
        auto marker = std::make_shared<int>(0);
        lateFrames.push_back(marker);
        waits.push_back(Wait(*lock, std::move(marker), outcome));
    }
    lock.reset();
    ProcessEvents();
    for (std::size_t i = 0; i < late.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(late[i].acquired);
        EXPECT_TRUE(late[i].cancelled);
        EXPECT_TRUE(lateFrames[i].expired());
    }
    // The holder outlives the lock: freeing the slot does nothing.
    holding.reset();
    for (const std::weak_ptr<int>& frame : frames) {
        EXPECT_TRUE(frame.expired());
    }
}

} // namespace
} // namespace vellora
