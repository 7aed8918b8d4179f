#pragma once

// QCoro 0.8's QCoro::waitFor never returns when the task throws (its event loop is left running);
// tests wait through this helper, which hands the error on.

#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace vellora::test {

namespace detail {

template <typename T>
struct WaitState
{
    QEventLoop loop;
    bool done = false;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<> Await(QCoro::Task<T> task, WaitState<T>& state)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            state.result.emplace(true);
        } else {
            state.result.emplace(co_await std::move(task));
        }
    } catch (...) {
        state.error = std::current_exception();
    }
    state.done = true;
    state.loop.quit();
}

} // namespace detail

// Runs an event loop until the task finishes; returns its result or throws its error.
template <typename T>
T WaitFor(QCoro::Task<T> task)
{
    detail::WaitState<T> state;
    auto waiting = detail::Await(std::move(task), state);
    if (!state.done) {
        state.loop.exec();
    }
    if (state.error) {
        std::rethrow_exception(state.error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*state.result);
    }
}

} // namespace vellora::test
