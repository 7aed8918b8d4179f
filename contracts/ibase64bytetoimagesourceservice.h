#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// Declared only: the contracts stay free of Qt GUI; callers that await the task include <QImage>.
class QImage;

namespace vellora {

// Turns a picture stored as Base64 text into an image the views can show.
class IBase64ByteToImageSourceService
{
public:
    virtual ~IBase64ByteToImageSourceService() = default;

    // A null image for a null text or an empty byte block; text that is not Base64 raises
    // FormatError, bytes that are no picture raise ImageDecodeError.
    virtual QCoro::Task<QImage> ConvertAsync(QString base64) = 0;
};

} // namespace vellora
