#pragma once

#include <QVariant>

#include <qcoro/qcorotask.h>

namespace vellora {

// A page view model that takes part in navigation: Init receives the navigation parameter before
// the page shows; Reinit runs when the page is on top again after the page above it closed.
class IPage
{
public:
    virtual ~IPage() = default;
    virtual QCoro::Task<void> Init(QVariant parameter) = 0;
    virtual QCoro::Task<void> Reinit() { co_return; }
};

} // namespace vellora
