#pragma once

#include <QIODevice>

#include <qcoro/qcorotask.h>

#include <memory>

namespace vellora {

class ICameraCaptureService;

// The result of a camera capture: the photo as a stream positioned at its start (null when nothing
// was captured), the service that took it, and whether a photo was taken.
struct ImageCapturedEventArgs
{
    std::shared_ptr<QIODevice> ImageStream;
    const ICameraCaptureService* Sender = nullptr;
    bool IsSuccess = false;
};

// Takes one photo with the system camera dialog.
class ICameraCaptureService
{
public:
    virtual ~ICameraCaptureService() = default;

    // The size is a hint that the desktop ignores. A cancelled dialog is success false, no error.
    virtual QCoro::Task<ImageCapturedEventArgs> CaptureFileAsync(int size) = 0;
};

} // namespace vellora
