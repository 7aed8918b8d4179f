/*
 * Turns Base64 text into an image through RunOnWorker; null text and text that decodes to nothing
 * give a null image.
 */
#include "base64imagesourceservice.h"

#include "common/runonworker.h"
#include "picturedecoder.h"

#include "common/error.h"

using namespace Qt::StringLiterals;

namespace vellora {

QCoro::Task<QImage> Base64ImageSourceService::ConvertAsync(QString base64)
{
    // The lambda owns the text, so it does not depend on the parameter's lifetime.
    return RunOnWorker([base64 = std::move(base64)] {
        if (base64.isNull()) {
            return QImage();
        }
        // Without the abort option, invalid characters would be skipped silently.
        const auto decoded =
            QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            throw FormatError(u"The input is not a valid Base-64 string."_s);
        }
        if (decoded.decoded.isEmpty()) {
            return QImage();
        }
        return PictureDecoder::Decode(decoded.decoded);
    });
}

} // namespace vellora
