#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <QUrl>

#include <memory>

namespace vellora {

// The decoded student photos that views show, by key. An entry lives while a view model holds its
// handle, so a photo is decoded once per view model and dropped with the last list that shows it.
// The image provider of the views reads it from the scene graph's loader threads.
class StudentImageStore
{
public:
    // The provider name under which views ask for the images ("image://studentphotos/<key>").
    static QString ProviderId();

    // Keeps the image under a new key and answers the handle that keeps it alive, and its address.
    struct Entry
    {
        std::shared_ptr<const QImage> image;
        QUrl source;
    };
    Entry Add(QImage image);
    // The image of a key, or a null image once no handle holds it any more.
    QImage Find(const QString& key) const;
    qsizetype Count() const;

private:
    mutable QMutex m_mutex;
    QHash<QString, std::weak_ptr<const QImage>> m_images;
    quint64 m_nextKey = 1;
};

} // namespace vellora
