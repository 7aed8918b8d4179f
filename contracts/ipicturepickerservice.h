#pragma once

#include "contracts/istoragefilewrapper.h"

#include <QByteArray>
#include <QIODevice>

#include <qcoro/qcorotask.h>

#include <memory>

namespace vellora {

// Picks picture files and makes thumbnails and byte copies of pictures.
class IPicturePickerService
{
public:
    virtual ~IPicturePickerService() = default;

    virtual QCoro::Task<bool> IsAvailable() = 0;
    // The picked picture file, or null when the dialog was cancelled.
    virtual QCoro::Task<std::unique_ptr<IStorageFileWrapper>> ChoosePicture() = 0;
    virtual QCoro::Task<std::unique_ptr<IStorageFileWrapper>> ChooseAndCropPicture(int width, int height) = 0;
    // A PNG picture scaled down so that neither side exceeds the length (never enlarged), as an
    // in-memory stream positioned at 0. A picture that does not decode raises ImageDecodeError.
    virtual QCoro::Task<std::unique_ptr<QIODevice>> CreateThumbnaiImage(QIODevice& picture,
                                                                        int maxSideLength) = 0;
    virtual QCoro::Task<QByteArray> GetBytes(IStorageFileWrapper& file) = 0;
};

} // namespace vellora
