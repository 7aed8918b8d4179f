#pragma once

#include "contracts/toastduration.h"

#include <QString>

#include <functional>

namespace vellora {

// Short notices in the main window that go away by themselves.
class IToastService
{
public:
    virtual ~IToastService() = default;

    virtual void Show(const QString& title, const QString& message, ToastDuration duration,
                      std::function<void()> onClick = {}) = 0;
};

} // namespace vellora
