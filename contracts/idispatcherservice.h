#pragma once

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace vellora {

// The way back to the GUI thread for work started anywhere: results of background work, messages
// sent by the sync services, toasts and message boxes asked for by a worker.
class IDispatcherService
{
public:
    virtual ~IDispatcherService() = default;

    // Queues the work on the GUI thread and returns at once. The priority is accepted for callers
    // that pass one; all work runs in the order it was queued.
    virtual void BeginInvoke(std::function<void()> work, int priority = 1) = 0;
    // Whether the calling thread is the GUI thread.
    virtual bool IsGuiThread() const = 0;

    // Runs the asynchronous function on the GUI thread and completes with its result or its error.
    template <typename T>
    QCoro::Task<T> Invoke(std::function<QCoro::Task<T>()> function)
    {
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        BeginInvoke([function = std::move(function), promise]() mutable {
            Complete(std::move(function), std::move(promise));
        });
        co_await future;
        if constexpr (std::is_void_v<T>) {
            future.waitForFinished();
        } else {
            co_return future.result();
        }
    }

private:
    template <typename T>
    static QCoro::Task<void> Complete(std::function<QCoro::Task<T>()> function,
                                      std::shared_ptr<QPromise<T>> promise)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await function();
            } else {
                promise->addResult(co_await function());
            }
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    }
};

} // namespace vellora
