/*
 * Opens the demo store inside the school's temporary folder, waits for the connection, and only
 * then builds the command service on it.
 */
#include "demoschool.h"

#include "largestcourse.h"
#include "waitfor.h"

namespace vellora::gallery {

DemoSchool::DemoSchool(std::function<DateTime()> clock)
{
    // An empty function leaves the current clock as it is.
    if (clock) {
        DateTime::SetClock(std::move(clock));
    }
    StoreEnvironment environment;
    environment.localFolder = dir.path();
    environment.temporaryFolder = dir.path();
    // The settings and the environment must be ready here, as the data service takes both when it
    // is made.
    data = std::make_unique<DataService>(settings, environment);
    test::WaitFor(data->InitConnection({}));
    commands = std::make_unique<CommandService>(*data, creator);
}

Course DemoSchool::LargestCourse() const
{
    return test::LargestCourse(*data);
}

DateTime DemoNow()
{
    return DateTime(2026, 3, 4, 9, 0, 0, 0, DateTimeKind::Utc);
}

} // namespace vellora::gallery
