#pragma once

#include "common/operationcancelederror.h"

#include <QFuture>
#include <QList>
#include <QPromise>
#include <QRunnable>
#include <QThreadPool>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace vellora {

namespace detail {

template <typename Result>
struct WorkerOutcome
{
    using Stored = std::conditional_t<std::is_void_v<Result>, std::monostate, Result>;
    std::optional<Stored> value;
    std::exception_ptr error;
};

// One piece of work on the pool. A job the pool drops before it ran (a cleared queue) ends its
// promise as cancelled on destruction, so its awaiter is resumed instead of waiting for ever.
template <typename Work, typename Result>
class WorkerJob final : public QRunnable
{
public:
    WorkerJob(Work work, std::shared_ptr<WorkerOutcome<Result>> outcome)
        : m_work(std::move(work))
        , m_outcome(std::move(outcome))
    {
        m_done.start();
    }

    QFuture<void> Done() { return m_done.future(); }

    void run() override
    {
        try {
            if constexpr (std::is_void_v<Result>) {
                (*m_work)();
                m_outcome->value.emplace();
            } else {
                m_outcome->value.emplace((*m_work)());
            }
        } catch (...) {
            m_outcome->error = std::current_exception();
        }
        // What the work holds goes on the worker, before the awaiter runs on.
        m_work.reset();
        m_done.finish();
    }

private:
    std::optional<Work> m_work;
    std::shared_ptr<WorkerOutcome<Result>> m_outcome;
    QPromise<void> m_done;
};

// Kept free of lambdas and parameter captures: GCC 12 destroys coroutine parameters twice when a
// lambda inside the coroutine captures them.
template <typename Result>
QCoro::Task<Result> AwaitWorker(QFuture<void> done, std::shared_ptr<WorkerOutcome<Result>> outcome)
{
    co_await done;
    if (outcome->error) {
        std::rethrow_exception(outcome->error);
    }
    if (!outcome->value) {
        throw OperationCanceledError();
    }
    if constexpr (!std::is_void_v<Result>) {
        co_return std::move(*outcome->value);
    }
}

} // namespace detail

namespace detail {

template <typename Work>
struct StartedWork
{
    // Ends once the work has ended and what it held has gone.
    QFuture<void> done;
    QCoro::Task<std::invoke_result_t<Work&>> result;
};

template <typename Work>
StartedWork<Work> StartOnWorker(QThreadPool& pool, Work work)
{
    using Result = std::invoke_result_t<Work&>;
    auto outcome = std::make_shared<WorkerOutcome<Result>>();
    auto* job = new WorkerJob<Work, Result>(std::move(work), outcome);
    QFuture<void> done = job->Done();
    pool.start(job);
    return {done, AwaitWorker<Result>(done, std::move(outcome))};
}

} // namespace detail

// Runs blocking work (disk, database, archives, pictures, sorting) on a worker of the pool and
// hands its result to the awaiting coroutine on the coroutine's own thread. QFuture would wrap
// every error that is no QException into QUnhandledException; here the work's own exception is
// raised in the awaiter, so a caller catches a vellora::Error by its kind and reads its text. Work
// the pool drops unstarted raises OperationCanceledError. The work gets plain data only, never a
// QObject of the caller's thread; it is destroyed on the worker.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work&>> RunOnWorker(QThreadPool& pool, Work work)
{
    return detail::StartOnWorker(pool, std::move(work)).result;
}

// The same on the program's shared pool.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work&>> RunOnWorker(Work work)
{
    return RunOnWorker(*QThreadPool::globalInstance(), std::move(work));
}

// The runs of one owner whose work uses what may go with the owner (a store it reads): the owner
// waits for them before it goes, even when no awaiter is left to see their results.
class WorkerRuns
{
public:
    WorkerRuns() = default;
    WorkerRuns(const WorkerRuns&) = delete;
    WorkerRuns& operator=(const WorkerRuns&) = delete;
    ~WorkerRuns() { WaitForAll(); }

    template <typename Work>
    QCoro::Task<std::invoke_result_t<Work&>> Run(Work work)
    {
        detail::StartedWork<Work> started =
            detail::StartOnWorker(*QThreadPool::globalInstance(), std::move(work));
        m_done.removeIf([](const QFuture<void>& done) { return done.isFinished(); });
        m_done.append(started.done);
        return std::move(started.result);
    }

    // Blocks until every run has ended; for a destructor.
    void WaitForAll()
    {
        for (QFuture<void>& done : m_done) {
            done.waitForFinished();
        }
        m_done.clear();
    }

private:
    QList<QFuture<void>> m_done;
};

} // namespace vellora
