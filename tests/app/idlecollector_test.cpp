#include "app/idlecollector.h"

#include <QCoreApplication>
#include <QJSValue>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace vellora {
namespace {

// An object only the script engine holds, which its collector frees.
QPointer<QObject> Garbage(QQmlEngine& engine)
{
    auto* object = new QObject;
    const QJSValue held = engine.newQObject(object);
    EXPECT_EQ(QQmlEngine::objectOwnership(object), QQmlEngine::JavaScriptOwnership);
    return object;
}

bool Freed(const QPointer<QObject>& object)
{
    return QTest::qWaitFor(
        [&object] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return object.isNull();
        },
        5000);
}

void Release(QQuickWindow& window)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
}

// A navigation or a click in the window arms the collector: once the window stands still, the
// garbage of what they left goes; each later one arms it again.
TEST(IdleCollector, CollectsOnceTheWindowStandsStillAfterEachNavigationOrClick)
{
    QQmlEngine engine;
    QQuickWindow window;
    IdleCollector collector(engine, window);
    const struct
    {
        const char* what;
        std::function<void()> arm;
    } cases[] = {
        {"navigation", [&collector] { collector.Arm(); }},
        {"second navigation", [&collector] { collector.Arm(); }},
        {"click", [&window] { Release(window); }},
        {"second click", [&window] { Release(window); }},
    };
    for (const auto& armed : cases) {
        const QPointer<QObject> left = Garbage(engine);
        ASSERT_FALSE(left.isNull());
        armed.arm();
        EXPECT_TRUE(Freed(left)) << armed.what;
    }
}

} // namespace
} // namespace vellora
