#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QQmlEngine;
class QQuickWindow;

namespace vellora {

// Runs the script engine's collector in a step of its own once the page a navigation or a click
// opened (a tab, a pane) is drawn and the window has stood still a moment. The collector otherwise
// runs where an allocation finds the heap grown, most often inside the click that makes the next
// page, and each run marks every object that lives, the kept home view's among them: the
// schedule's click held the window 10 ms longer with it. Collected while the teacher looks at the
// page, the heap the next page grows from is small, and its click seldom reaches the collector.
class IdleCollector final : public QObject
{
public:
    IdleCollector(QQmlEngine& engine, QQuickWindow& window, QObject* parent = nullptr);

    // A page was opened or closed: collect once the window stands still after it.
    void Arm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Collect();

    QPointer<QQmlEngine> m_engine;
    QTimer m_still;
    bool m_armed = false;
};

} // namespace vellora
