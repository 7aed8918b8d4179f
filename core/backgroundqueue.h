#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace vellora {

// Runs posted jobs one after another on a thread of its own, so that the poster goes on with its
// own work meanwhile (the store reads the next table while the last one is being decrypted). The
// thread starts with the first job; a queue nothing was posted to costs nothing.
class BackgroundQueue
{
public:
    BackgroundQueue() = default;
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;
    // Lets the posted jobs end; an error they raised is dropped (the caller is leaving on its own).
    ~BackgroundQueue();

    void Post(std::function<void()> job);
    // Waits until every posted job has ended and rethrows the first error one raised. The jobs
    // posted after a failed one are skipped. Nothing may be posted afterwards.
    void Finish();

private:
    void Loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_closing = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace vellora
