#pragma once

#include "contracts/itoastservice.h"

#include <QPointer>

namespace vellora {

class IDispatcherService;
class ToastListModel;

// Shows toasts in the main window's toast list. A toast asked for on another thread is handed to
// the GUI thread; before the main view has given its list, toasts are not shown.
class ToastService final : public IToastService
{
public:
    explicit ToastService(IDispatcherService& dispatcher);

    // Set by the main view once it is loaded.
    void SetTarget(ToastListModel* toasts);

    void Show(const QString& title, const QString& message, ToastDuration duration,
              std::function<void()> onClick = {}) override;
    using IToastService::Show;

private:
    IDispatcherService& m_dispatcher;
    QPointer<ToastListModel> m_toasts;
};

} // namespace vellora
