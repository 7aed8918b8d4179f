#pragma once

#include <QList>
#include <QObject>
#include <QVariantList>

namespace vellora {

// The objects as QML reads a list of them: a variant list of object pointers, which a view reads
// without the warnings a list of a view-model type gives.
template <typename T>
QVariantList ObjectList(const QList<T*>& objects)
{
    QVariantList list;
    list.reserve(objects.size());
    for (T* object : objects) {
        list.append(QVariant::fromValue<QObject*>(object));
    }
    return list;
}

} // namespace vellora
