#pragma once

#include <QQuickItem>
#include <QString>

namespace vellora::test {

// The first item of the name at or below `item` in the tree of visual items, which holds what
// repeaters and dialog layers made (they are no QObject children of their view).
inline QQuickItem* FindItemNamed(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name) {
        return item;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = FindItemNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace vellora::test
