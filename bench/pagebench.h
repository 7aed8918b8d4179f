#pragma once

// What the page benchmarks share: the school year opened through the store as a page's services,
// its largest course, a dispatcher that posts as the program's does, the event loop run until a
// page is ready, and the page's QML in an offscreen view.
#include "storepageservices.h"

#include "contracts/idispatcherservice.h"
#include "models/appointment.h"
#include "models/course.h"

#include "common/datetime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QQmlEngine>
#include <QQuickView>
#include <QSize>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>

namespace vellora::bench {

// Posts the work to the event loop as the program's dispatcher does.
class QueuedDispatcher final : public IDispatcherService
{
public:
    void BeginInvoke(std::function<void()> work, int) override;
    bool IsGuiThread() const override { return true; }
};

// 4 February 2026, 9:00 UTC: a school day in the middle of the school year.
DateTime MidYear();

// The school year prepared and opened through the store, with the services a page takes.
struct SchoolYearPages : test::StorePageServices
{
    // A clock, when given, is set before the year is opened.
    explicit SchoolYearPages(std::function<DateTime()> clock = {});

    // The course with the most students; the first of them when several have as many.
    Course LargestCourse() const;
    // The course's lessons, cancelled ones too, from the earliest.
    QList<Appointment> LessonsInOrder(const Course& course) const;
};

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
