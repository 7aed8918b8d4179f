/*
 * Passes toasts on to a list that may not be set, and moves calls from other threads over to the
 * GUI thread first.
 */
#include "toastservice.h"

#include "contracts/idispatcherservice.h"
#include "viewmodels/shell/toastlistmodel.h"

namespace vellora {

ToastService::ToastService(IDispatcherService& dispatcher)
    : m_dispatcher(dispatcher)
{}

void ToastService::SetTarget(ToastListModel* toasts)
{
    m_toasts = toasts;
}

void ToastService::Show(const QString& title, const QString& message, ToastDuration duration,
                        std::function<void()> onClick)
{
    if (!m_dispatcher.IsGuiThread()) {
        // The lambda holds copies of the texts, since the caller's references may be gone when it
        // runs.
        m_dispatcher.BeginInvoke([this, title, message, duration, onClick = std::move(onClick)]() mutable {
            Show(title, message, duration, std::move(onClick));
        });
        return;
    }
    if (m_toasts != nullptr) {
        m_toasts->Add(title, message, duration, std::move(onClick));
    }
}

} // namespace vellora
