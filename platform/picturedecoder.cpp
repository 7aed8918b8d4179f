/*
 * Turns encoded picture bytes into an image and images into PNG thumbnails. Thumbnail runs its
 * input through Decode, so the same size bounds hold for both.
 */
#include "picturedecoder.h"

#include "common/error.h"
#include "contracts/platformerrors.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

using namespace Qt::StringLiterals;

namespace vellora {

QImage PictureDecoder::Decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(AllocationLimitMegabytes);
    const QSize size = reader.size();
    // The size comes from the header, before the pixels are decoded. The product is made in 64
    // bits because 50,000 × 50,000 would overflow an int. A format that gives no size here is
    // still held by the allocation limit.
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > MaxPixels) {
        throw ImageDecodeError(
            u"The picture of %1 × %2 pixels is too large."_s.arg(size.width()).arg(size.height()));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        throw ImageDecodeError(u"The picture cannot be read: %1"_s.arg(reader.errorString()));
    }
    return image;
}

QByteArray PictureDecoder::Thumbnail(const QByteArray& bytes, int maxSideLength)
{
    if (maxSideLength < 1) {
        throw ArgumentError(u"A thumbnail needs a side length of at least one pixel."_s);
    }
    QImage image = Decode(bytes);
    if (image.width() > maxSideLength || image.height() > maxSideLength) {
        // With a limit of 200, a picture of 4000 × 3000 becomes 200 × 150.
        image = image.scaled(maxSideLength, maxSideLength, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImageWriter writer(&png, "png");
    // PNG is lossless, so the quality affects only compression, not the pixels.
    writer.setQuality(100);
    if (!writer.write(image)) {
        throw IoError(u"Cannot encode the thumbnail: %1"_s.arg(writer.errorString()));
    }
    return png.data();
}

} // namespace vellora
