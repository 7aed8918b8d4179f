#pragma once

#include <qcoro/qcorotask.h>

namespace vellora {

// Opens the program's review page in the store it was installed from.
class IStoreAppService
{
public:
    virtual ~IStoreAppService() = default;

    virtual QCoro::Task<void> LaunchReviewPage() = 0;
    // Whether the program has a listing in a store at all; without one there is no page to open.
    virtual bool IsAvailable() const = 0;
};

} // namespace vellora
