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

// Puts the object into the list (at its end) or takes it out, as listed says; true when the list
// changed, so that a caller tells only of a real change.
template <typename T>
bool SetListed(QList<T*>& list, T* object, bool listed)
{
    if (listed == list.contains(object)) {
        return false;
    }
    if (listed) {
        list.append(object);
    } else {
        list.removeOne(object);
    }
    return true;
}

} // namespace vellora
