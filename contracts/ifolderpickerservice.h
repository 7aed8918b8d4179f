#pragma once

#include "contracts/istoragefolderwrapper.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace vellora {

// One folder dialog.
class IFolderPickerService
{
public:
    virtual ~IFolderPickerService() = default;

    // The chosen folder, or null when the dialog was cancelled.
    virtual QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> OpenFolder() = 0;
};

} // namespace vellora
