#pragma once

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vellora {

// Keeps a scroll area from drifting sideways while the user scrolls it vertically: a horizontal
// change of at most `threshold` pixels that comes together with a vertical change is held back.
// Horizontal panning on its own always passes, however slow, and every view has its own held
// offset (one object per view), so one calendar's position never leaks into the next.
class ScrollDamping : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal threshold READ threshold WRITE setThreshold NOTIFY thresholdChanged)

public:
    explicit ScrollDamping(QObject* parent = nullptr);

    qreal threshold() const { return m_threshold; }
    void setThreshold(qreal threshold);

    // The offset to apply for a new offset of the view; remembers what it returned.
    Q_INVOKABLE QPointF filter(QPointF offset);
    // Forgets the held offset (the view was reset or scrolled by the program).
    Q_INVOKABLE void reset();

signals:
    void thresholdChanged();

private:
    qreal m_threshold = 8;
    std::optional<QPointF> m_last;
};

} // namespace vellora
