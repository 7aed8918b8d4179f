#pragma once

#include "common/guithreadcall.h"

#include <QString>

#include <atomic>
#include <memory>

namespace vellora {

// Asks a running transfer to stop. A token made without a source is never cancelled.
class CancellationToken
{
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<const std::atomic_bool> flag)
        : m_flag(std::move(flag))
    {}

    bool IsCancellationRequested() const { return m_flag != nullptr && m_flag->load(); }
    void ThrowIfCancellationRequested() const
    {
        if (IsCancellationRequested()) {
            throw OperationCanceledError(QStringLiteral("The operation was canceled."));
        }
    }

private:
    std::shared_ptr<const std::atomic_bool> m_flag;
};

// The owner's side of one cancellation: its tokens see the request from any thread.
class CancellationSource
{
public:
    CancellationToken Token() const { return CancellationToken(m_flag); }
    void Cancel() { m_flag->store(true); }
    bool IsCancellationRequested() const { return m_flag->load(); }

private:
    std::shared_ptr<std::atomic_bool> m_flag = std::make_shared<std::atomic_bool>(false);
};

} // namespace vellora
