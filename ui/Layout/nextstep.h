#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace vellora {

// Says `due` once, in a step of the event loop of its own right after the one that made it, before
// the next frame: a part of a page made then is made apart from the rest yet shown in the same
// frame. A timer of no interval waits for the animations' next tick, a frame later; and a call
// queued with Qt.callLater still runs when the item that queued it went in the meantime, and
// crashed reading its ids. The call queued here goes with this object.
class NextStep : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

public:
    using QObject::QObject;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void due();
};

} // namespace vellora
