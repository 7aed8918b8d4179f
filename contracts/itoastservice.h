#pragma once

#include "contracts/toastduration.h"

#include <QString>

#include <functional>

namespace vellora {

// Short notices in the main window that go away by themselves. May be called from any thread.
class IToastService
{
public:
    virtual ~IToastService() = default;

    virtual void Show(const QString& title, const QString& message, ToastDuration duration,
                      std::function<void()> onClick = {}) = 0;
    void Show(const QString& message, ToastDuration duration, std::function<void()> onClick = {})
    {
        Show(QString(), message, duration, std::move(onClick));
    }
};

} // namespace vellora
