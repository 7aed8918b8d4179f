#pragma once

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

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
struct BlockingOutcome
{
    using Stored = std::conditional_t<std::is_void_v<Result>, std::monostate, Result>;
    std::optional<Stored> value;
    std::exception_ptr error;
};

// Kept free of lambdas and parameter captures: GCC 12 destroys coroutine parameters twice when a
// lambda inside the coroutine captures them.
template <typename Result>
QCoro::Task<Result> AwaitBlocking(QFuture<void> future, std::shared_ptr<BlockingOutcome<Result>> outcome)
{
    co_await future;
    if (outcome->error) {
        std::rethrow_exception(outcome->error);
    }
    if constexpr (!std::is_void_v<Result>) {
        co_return std::move(*outcome->value);
    }
}

} // namespace detail

// Runs blocking work (disk, archives, pictures) on a worker thread and awaits it. Our errors are
// not QExceptions, so they are carried across the thread by hand and raised again in the awaiter.
// The work gets plain data only, never a QObject of the caller's thread.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work&>> RunBlocking(Work work)
{
    using Result = std::invoke_result_t<Work&>;
    auto outcome = std::make_shared<detail::BlockingOutcome<Result>>();
    QFuture<void> future = QtConcurrent::run([work = std::move(work), outcome]() mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
                outcome->value.emplace();
            } else {
                outcome->value.emplace(work());
            }
        } catch (...) {
            outcome->error = std::current_exception();
        }
    });
    return detail::AwaitBlocking<Result>(std::move(future), std::move(outcome));
}

} // namespace vellora
