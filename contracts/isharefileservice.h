#pragma once

#include "contracts/istoragefilewrapper.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

// Offers a file to other applications.
class IShareFileService
{
public:
    virtual ~IShareFileService() = default;

    virtual QCoro::Task<void> ShareFile(IStorageFileWrapper& file, QString title, QString text) = 0;
};

} // namespace vellora
