#pragma once

#include <QMetaObject>
#include <QObject>

namespace vellora {

// A step of its owner's work queued for a turn of the event loop of its own: asked again while it
// waits, it is still queued once. The call goes with the owner, and the step may queue itself
// again, since it is no longer waiting once it runs.
template <typename Owner>
class QueuedStep
{
public:
    QueuedStep(Owner* owner, void (Owner::*step)())
        : m_owner(owner)
        , m_step(step)
    {}

    QueuedStep(const QueuedStep&) = delete;
    QueuedStep& operator=(const QueuedStep&) = delete;

    void Queue()
    {
        if (m_queued) {
            return;
        }
        m_queued = true;
        QMetaObject::invokeMethod(
            m_owner,
            [this] {
                m_queued = false;
                (m_owner->*m_step)();
            },
            Qt::QueuedConnection);
    }

private:
    Owner* m_owner;
    void (Owner::*m_step)();
    bool m_queued = false;
};

} // namespace vellora
