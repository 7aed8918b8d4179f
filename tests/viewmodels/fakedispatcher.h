#pragma once

#include "contracts/idispatcherservice.h"

#include <functional>
#include <vector>

namespace vellora::test {

// Queues the work until the test runs it, so a test sees what happens before and after.
class QueuedDispatcher final : public IDispatcherService
{
public:
    void BeginInvoke(std::function<void()> work, int) override { queue.push_back(std::move(work)); }
    bool IsGuiThread() const override { return true; }
    void RunAll()
    {
        while (!queue.empty()) {
            auto work = std::move(queue.front());
            queue.erase(queue.begin());
            work();
        }
    }
    std::vector<std::function<void()>> queue;
};

} // namespace vellora::test
