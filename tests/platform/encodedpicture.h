#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace vellora::test {

// A plain picture of the size in the file format ("PNG", "JPG", "BMP").
inline QByteArray EncodedPicture(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

} // namespace vellora::test
