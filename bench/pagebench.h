#pragma once

// What the page benchmarks share: the school year as a page's services (schoolyearpages.h), the
// event loop run until a page is ready, and the page's QML in an offscreen view.
#include "schoolyearpages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickView>
#include <QSize>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>

namespace vellora::bench {

// An engine that finds the program's QML modules.
struct PageEngine : QQmlEngine
{
    PageEngine();
};

// The QML file in a view of the given size, bound to the view model as its `viewModel`; not yet
// drawn (grabWindow draws it).
std::unique_ptr<QQuickView> ShowPage(QQmlEngine& engine, QObject* viewModel, const QString& file,
                                     QSize size = QSize(1024, 760));

// Runs the event loop until the condition holds; the longest single step (one event handled) goes
// to `longest`, in nanoseconds.
template <typename Condition>
void RunUntil(Condition condition, qint64& longest)
{
    QElapsedTimer step;
    while (!condition()) {
        step.start();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        longest = std::max(longest, step.nsecsElapsed());
    }
}

} // namespace vellora::bench
