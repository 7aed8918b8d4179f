#pragma once

#include "common/error.h"
#include "common/operationcancelederror.h"

#include <QCoreApplication>
#include <QFuture>
#include <QMetaObject>
#include <QPromise>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace vellora {

namespace detail {

// Kept free of lambdas: GCC 12 destroys coroutine parameters twice when a lambda inside the
// coroutine captures them.
template <typename T>
QCoro::Task<void> RunAndFulfil(std::function<QCoro::Task<T>()> function, std::shared_ptr<QPromise<T>> promise)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await function();
        } else {
            promise->addResult(co_await function());
        }
    } catch (const OperationCanceledError&) {
        promise->future().cancel();
    } catch (...) {
        promise->setException(std::current_exception());
    }
    promise->finish();
}

template <typename T>
QFuture<T> Failed(std::exception_ptr error)
{
    QPromise<T> promise;
    QFuture<T> future = promise.future();
    promise.start();
    promise.setException(std::move(error));
    promise.finish();
    return future;
}

} // namespace detail

// Runs an asynchronous function on the GUI thread (the thread of the application object), in the
// order of its event queue, and hands its result to the caller on any thread. Nothing blocks: the
// function's task is awaited on the GUI thread, and the caller awaits the future (co_await with
// QCoro, or a continuation). The future holds the function's value, or its error; a function that
// throws OperationCanceledError gives a cancelled future. A missing function or a program without
// application object gives a future failed with ArgumentError or InvalidOperationError.
template <typename T>
QFuture<T> InvokeOnGuiThread(std::function<QCoro::Task<T>()> function)
{
    if (!function)
        return detail::Failed<T>(std::make_exception_ptr(ArgumentError(QStringLiteral("function"))));
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return detail::Failed<T>(std::make_exception_ptr(
            InvalidOperationError(QStringLiteral("No GUI thread: no application object"))));
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QMetaObject::invokeMethod(
        application,
        [function = std::move(function), promise]() mutable {
            // The task runs on by itself; RunAndFulfil keeps every error inside the promise.
            detail::RunAndFulfil<T>(std::move(function), std::move(promise));
        },
        Qt::QueuedConnection);
    return future;
}

} // namespace vellora
