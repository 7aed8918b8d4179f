#pragma once

#include <coroutine>
#include <utility>
#include <vector>

namespace vellora::test {

// The waits of a fake dialog that stays open: each ends only when its owner goes, resumed from the
// destructor. A wait that never ended would leave the caller's coroutine, and every one awaiting
// it, suspended until the process ends; the callers guard against having gone themselves, as they
// must when a real dialog goes with its window.
class OpenUntilGone
{
public:
    OpenUntilGone() = default;
    OpenUntilGone(const OpenUntilGone&) = delete;
    OpenUntilGone& operator=(const OpenUntilGone&) = delete;
    ~OpenUntilGone()
    {
        for (std::coroutine_handle<> waiter : std::exchange(m_waiters, {})) {
            waiter.resume();
        }
    }

    auto Wait()
    {
        struct Awaiter
        {
            OpenUntilGone& owner;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> waiter) { owner.m_waiters.push_back(waiter); }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }

private:
    std::vector<std::coroutine_handle<>> m_waiters;
};

} // namespace vellora::test
