#pragma once

#include <QByteArray>
#include <QImage>

namespace vellora {

// Decodes pictures that come from outside (picked files, photos, Base64 texts in sync files)
// within fixed bounds, so a crafted header cannot make the program allocate gigabytes.
class PictureDecoder
{
public:
    static constexpr qint64 MaxPixels = 100'000'000;
    static constexpr int AllocationLimitMegabytes = 512;

    // The picture; raises ImageDecodeError for bytes that are no picture or one beyond the bounds.
    static QImage Decode(const QByteArray& bytes);
    // The picture scaled down so that neither side exceeds the length (never enlarged), as PNG.
    static QByteArray Thumbnail(const QByteArray& bytes, int maxSideLength);
};

} // namespace vellora
