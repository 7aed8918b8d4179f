/*
 * Hands jobs from the posting thread to one worker through a locked deque; closing lets the worker
 * drain it, and the join then brings back the stored error.
 */
#include "backgroundqueue.h"

namespace vellora {

BackgroundQueue::~BackgroundQueue()
{
    try {
        Finish();
    } catch (...) {
    }
}

void BackgroundQueue::Post(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    if (!m_thread.joinable()) {
        m_thread = std::thread([this] { Loop(); });
    }
    m_wake.notify_one();
}

void BackgroundQueue::Finish()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Needs no lock, since no worker runs any more; clearing it keeps the destructor's second
    // Finish from throwing again.
    if (m_error) {
        std::rethrow_exception(std::exchange(m_error, nullptr));
    }
}

void BackgroundQueue::Loop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_closing || !m_jobs.empty(); });
            // Empty here means closing, so jobs still queued are taken first.
            if (m_jobs.empty()) {
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // After a failure, jobs are popped but not run, so the deque still empties and the
            // loop ends.
            if (m_error) {
                continue;
            }
        }
        try {
            job();
        } catch (...) {
            const std::lock_guard lock(m_mutex);
            m_error = std::current_exception();
        }
    }
}

} // namespace vellora
