#pragma once

#include "waitfor.h"

#include <qcoro/qcorotask.h>

#include <utility>

namespace vellora::test {

// Runs a task to its end in a nested event loop and returns its result or raises its error.
template <typename T>
T Await(QCoro::Task<T>&& task)
{
    return WaitFor(std::move(task));
}

} // namespace vellora::test
