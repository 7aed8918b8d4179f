/*
 * Opens the school-year database as a page's services: the constructor sets the clock, prepares
 * the file and hands the opened store to Use, and the lookups then read through data.
 */
#include "schoolyearpages.h"

#include "largestcourse.h"
#include "schoolyear.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora::bench {

void QueuedDispatcher::BeginInvoke(std::function<void()> work, int)
{
    // Queued even on the GUI thread: the work runs only once control returns to the event loop.
    QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
}

DateTime MidYear()
{
    return DateTime(2026, 2, 4, 9, 0, 0, 0, DateTimeKind::Utc);
}

SchoolYearPages::SchoolYearPages(std::function<DateTime()> clock)
{
    if (clock) {
        DateTime::SetClock(std::move(clock));
    }
    PrepareSchoolYear(folder.filePath(u"db"_s));
    Use(OpenSchoolYear(folder.path(), settings));
}

Course SchoolYearPages::LargestCourse() const
{
    return test::LargestCourse(*data);
}

QList<Appointment> SchoolYearPages::LessonsInOrder(const Course& course) const
{
    QList<Appointment> lessons = data->GetAppointments(course, true);
    // Stable, so lessons with equal starts keep the store's order.
    std::stable_sort(lessons.begin(), lessons.end(), [](const Appointment& a, const Appointment& b) {
        return a.FirstDayWithTime() < b.FirstDayWithTime();
    });
    return lessons;
}

} // namespace vellora::bench
