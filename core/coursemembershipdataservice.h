/*
 * Keeps the students' course aggregates between calls; lookups fill the map, and a table change or
 * an explicit clear empties it.
 */
#pragma once

#include "coursedataservice.h"
#include "dataservice.h"
#include "tableswatch.h"

#include "contracts/icoursemembershipdataservice.h"

#include <QHash>

namespace vellora {

class CourseMembershipDataService final : public ICourseMembershipDataService
{
public:
    CourseMembershipDataService(DataService& data, ICourseDataService& courses);

    std::shared_ptr<const StudentCourseAggregate> GetStudentCourse(const Student& student) override;
    QList<std::shared_ptr<const StudentCourseAggregate>> GetAllStudents() override;
    void ClearStudentCourses() override;

    // Keyed by student id; ownership is shared, so aggregates already handed out survive a clear.
    QHash<std::int32_t, std::shared_ptr<const StudentCourseAggregate>> StudentCourses;

private:
    // Both services are held by reference and must outlive this object.
    DataService& m_data;
    ICourseDataService& m_courses;
    TablesWatch m_watch;
};

} // namespace vellora
