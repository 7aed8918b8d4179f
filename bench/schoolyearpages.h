#pragma once

// The school year opened through the store as a page's services, for the benchmarks of pages and
// their view models; needs no Qt Quick.
#include "storepageservices.h"

#include "contracts/idispatcherservice.h"
#include "models/appointment.h"
#include "models/course.h"

#include "common/datetime.h"

#include <QList>

#include <functional>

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

} // namespace vellora::bench
