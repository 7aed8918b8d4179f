#pragma once

#include <QObject>
#include <QtQmlIntegration>

namespace vellora {

// Whether the teacher is working by keys at this moment: the last press was a key's, not a mouse
// button's, a touch or a pen. A menu opened by Space or Return starts on its first entry, which a
// click leaves to the pointer. The presses of the whole program are watched from its start, so the
// first menu opened knows it too.
class KeyboardUse : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit KeyboardUse(QObject* parent = nullptr);

    // Whether the last press the program received was a key's; false before any press.
    Q_INVOKABLE static bool lastPressByKeys();
};

} // namespace vellora
