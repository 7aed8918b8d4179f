#pragma once

#include "contracts/dialogresult.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

// The buttons of a message box; the numbers are those callers pass.
enum class MessageBoxButtons
{
    Ok = 0,
    OkCancel = 1,
    YesNo = 2,
};

// Modal message boxes of the main window.
class IMessageBoxService
{
public:
    virtual ~IMessageBoxService() = default;

    // An information box with OK; completes when it has been closed.
    virtual QCoro::Task<void> ShowAsync(QString message, QString title) = 0;
    // Answers the button that closed the box, or None when it was closed without one.
    virtual QCoro::Task<MessagingResult> ShowAsync(QString message, QString title,
                                                   MessageBoxButtons buttons) = 0;
};

} // namespace vellora
