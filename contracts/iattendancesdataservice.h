#pragma once

#include "models/attendanceaggregates.h"
#include "models/course.h"
#include "models/courseaggregate.h"
#include "models/remarkstatus.h"
#include "models/student.h"
#include "models/studentlessonaggregate.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace vellora {

// A student's attendance sums and noteworthy lessons in one course, and the remark-status icons,
// kept until the data they were built from changes.
class IAttendancesDataService
{
public:
    virtual ~IAttendancesDataService() = default;

    // The student is the aggregate's Student, which must be set.
    virtual std::shared_ptr<const StudentAttendanceSumAggregate>
    GetStudentAttendanceSumAggregate(const Course& course, const StudentCourseAggregate& student) = 0;
    virtual std::shared_ptr<const StudentLessonsAggregate>
    GetNoteworthyStudentLessonsAggregate(const Course& course, const Student& student) = 0;
    // The icons a remark status can be given, in the order the editor offers them.
    virtual const QList<RemarkStatusIcon>& GetIcons() = 0;
    // The glyph of the status's icon, or none.
    virtual std::optional<QString> GetRemarkStatusIcon(const RemarkStatus& status) = 0;
    // The glyph of an icon key; the empty text for no key and any key it does not know.
    virtual QString GetRemarkStatusIconText(const std::optional<QString>& key) const = 0;
    virtual void Invalidate() = 0;
    // "<course id>_<student id>".
    virtual QString GetStudentAttendanceSumAggregatesCacheKey(const Course& course,
                                                              const Student& student) const = 0;
    virtual QString GetStudentLessonsAggregateCacheKey(const Course& course,
                                                       const Student& student) const = 0;
};

} // namespace vellora
