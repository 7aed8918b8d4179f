#pragma once

#include <qcoro/qcorotask.h>

namespace vellora {

// A task that has its result already, for operations that need no waiting on this platform.
template <typename T>
QCoro::Task<T> ReadyTask(T value)
{
    co_return value;
}

inline QCoro::Task<void> ReadyTask()
{
    co_return;
}

} // namespace vellora
