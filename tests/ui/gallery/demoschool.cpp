#include "demoschool.h"

#include "waitfor.h"

namespace vellora::gallery {

DemoSchool::DemoSchool(std::function<DateTime()> clock)
{
    if (clock) {
        DateTime::SetClock(std::move(clock));
    }
    StoreEnvironment environment;
    environment.localFolder = dir.path();
    environment.temporaryFolder = dir.path();
    data = std::make_unique<DataService>(settings, environment);
    test::WaitFor(data->InitConnection({}));
    commands = std::make_unique<CommandService>(*data, creator);
}

Course DemoSchool::LargestCourse() const
{
    Course largest;
    qsizetype most = -1;
    for (const Course& course : data->GetCourses(false, false)) {
        const qsizetype count = data->GetStudents(course.id).size();
        if (count > most) {
            most = count;
            largest = course;
        }
    }
    return largest;
}

DateTime DemoNow()
{
    return DateTime(2026, 3, 4, 9, 0, 0, 0, DateTimeKind::Utc);
}

} // namespace vellora::gallery
