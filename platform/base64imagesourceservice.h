#pragma once

#include "contracts/ibase64bytetoimagesourceservice.h"

#include <QImage>

namespace vellora {

// Decodes the Base64 pictures of student records on a worker thread.
class Base64ImageSourceService : public IBase64ByteToImageSourceService
{
public:
    QCoro::Task<QImage> ConvertAsync(QString base64) override;
};

} // namespace vellora
