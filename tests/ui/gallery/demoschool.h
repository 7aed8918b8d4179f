#pragma once

#include "fakesettings.h"

#include "common/datetime.h"
#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "models/course.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace vellora::gallery {

// The demo school in a folder of its own: the settings, the store opened with its demo data and the
// command service over it. A demo keeps it (as its first base, so it goes last) as long as the
// owner of its picture.
struct DemoSchool
{
    // A clock, when given, is set before the store opens, so the demo data fall around "now".
    explicit DemoSchool(std::function<DateTime()> clock = {});

    // The course with the most students; the first of them when several have as many.
    Course LargestCourse() const;

    QTemporaryDir dir;
    test::FakeSettings settings;
    EventCreatorService creator;
    std::unique_ptr<DataService> data;
    std::unique_ptr<CommandService> commands;
};

// 4 March 2026, 9:00 UTC: a Wednesday of the demo school's term.
DateTime DemoNow();

} // namespace vellora::gallery
