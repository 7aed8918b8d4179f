#pragma once

#include "contracts/idispatcherservice.h"
#include "contracts/idispatchertimer.h"

#include <QObject>
#include <QTimer>

namespace vellora {

// Hands work to the thread of the application object, the GUI thread.
class DispatcherService final : public IDispatcherService
{
public:
    void BeginInvoke(std::function<void()> work, int priority = 1) override;
    bool IsGuiThread() const override;
};

// A timer on the GUI thread. Its owner sets the interval and starts and stops the inner timer.
class DispatcherTimer final : public QObject, public IDispatcherTimer
{
    Q_OBJECT
public:
    explicit DispatcherTimer(QObject* parent = nullptr);
    QTimer& Timer() { return m_timer; }

    void Start(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void Stop() override { m_timer.stop(); }
    bool IsRunning() const override { return m_timer.isActive(); }

Q_SIGNALS:
    void Tick();

private:
    QTimer m_timer;
    std::function<void()> m_tick;
};

} // namespace vellora
