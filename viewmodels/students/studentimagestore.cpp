/*
 * Hands out decoded images under numbered keys while the table itself holds only weak references,
 * so an image lives as long as someone keeps the handle returned with it. One mutex guards both
 * the table and the key counter.
 */
#include "viewmodels/students/studentimagestore.h"

#include <QMutexLocker>

using namespace Qt::StringLiterals;

namespace vellora {

QString StudentImageStore::ProviderId()
{
    return u"studentphotos"_s;
}

StudentImageStore::Entry StudentImageStore::Add(QImage image)
{
    auto shared = std::make_shared<const QImage>(std::move(image));
    QMutexLocker lock(&m_mutex);
    // Entries whose holders are gone are swept here, so the table never outgrows what is shown.
    for (auto it = m_images.begin(); it != m_images.end();) {
        it = it->expired() ? m_images.erase(it) : std::next(it);
    }
    // The counter only goes up, so an address a view still holds cannot come to mean another
    // student's image.
    const QString key = QString::number(m_nextKey++);
    m_images.insert(key, shared);
    return Entry{shared, QUrl(u"image://"_s + ProviderId() + u'/' + key)};
}

QImage StudentImageStore::Find(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_images.constFind(key);
    if (it == m_images.constEnd()) {
        return {};
    }
    // Locking turns the weak reference into an owning one, so the image cannot vanish between the
    // check and the copy.
    const auto image = it->lock();
    return image ? *image : QImage();
}

qsizetype StudentImageStore::Count() const
{
    QMutexLocker lock(&m_mutex);
    qsizetype count = 0;
    for (const auto& image : m_images) {
        count += image.expired() ? 0 : 1;
    }
    return count;
}

} // namespace vellora
