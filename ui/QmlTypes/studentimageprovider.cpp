/*
 * Answers an image request by looking the id up in the store and scaling the photo found when a
 * size is asked for.
 */
#include "studentimageprovider.h"

#include "viewmodels/students/studentimagestore.h"

namespace vellora {

StudentImageProvider::StudentImageProvider(const StudentImageStore& store)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_store(store)
{}

QImage StudentImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    QImage image = m_store.Find(id);
    // Expanding covers the requested size and may pass it on one side: 400 by 300 asked for at 100
    // by 100 becomes 133 by 100.
    if (!image.isNull() && requestedSize.isValid()) {
        image = image.scaled(requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    }
    if (size) {
        *size = image.size();
    }
    return image;
}

} // namespace vellora
