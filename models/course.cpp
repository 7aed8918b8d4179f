/*
 * Describes courses, their chain of predecessors and their memberships to the record layer. Two
 * record types stand for the same Course table, an older shape and the current one, and the
 * current descriptor takes over the older one's fields and adds its own. A change to the older
 * field list therefore reaches both.
 */
#include "course.h"

namespace vellora {

const RecordDescriptor<CourseUntilDataModel10>& CourseUntilDataModel10::Descriptor()
{
    // The first name is that of the type, the second that of the table, which it shares with
    // Course.
    static const RecordDescriptor<CourseUntilDataModel10> descriptor(
        QStringLiteral("CourseUntilDataModel10"), QStringLiteral("Course"), 0,
        FieldListBuilder<CourseUntilDataModel10>()
            .String("title", &CourseUntilDataModel10::title, NotNull)
            .String("courseId", &CourseUntilDataModel10::courseId)
            .String("courseColor", &CourseUntilDataModel10::courseColor, NotNull)
            .Bool("demoData", &CourseUntilDataModel10::demoData)
            .Id()
            .Build());
    return descriptor;
}

const RecordDescriptor<Course>& Course::Descriptor()
{
    // Calling the base's Descriptor() inside this initializer makes sure it is built first,
    // whichever type is asked for first. The base must never call back into this one. Id() is not
    // repeated, as the inherited list already has it.
    static const RecordDescriptor<Course> descriptor(QStringLiteral("Course"), QStringLiteral("Course"), 3,
                                                     FieldListBuilder<Course>()
                                                         .Bool("isHidden", &Course::isHidden)
                                                         .Inherit(CourseUntilDataModel10::Descriptor())
                                                         .Build());
    return descriptor;
}

const RecordDescriptor<CourseAncestry>& CourseAncestry::Descriptor()
{
    // courseId is a number here, the id of a course row, while the field of the same name in
    // Course is a text.
    static const RecordDescriptor<CourseAncestry> descriptor(
        QStringLiteral("CourseAncestry"), QStringLiteral("CourseAncestry"), 0,
        FieldListBuilder<CourseAncestry>()
            .Int("courseId", &CourseAncestry::courseId, NotNull)
            .Int("parentId", &CourseAncestry::parentId, NotNull)
            .Id()
            .Build());
    return descriptor;
}

const RecordDescriptor<CourseMembership>& CourseMembership::Descriptor()
{
    static const RecordDescriptor<CourseMembership> descriptor(
        QStringLiteral("CourseMembership"), QStringLiteral("CourseMembership"), 4,
        FieldListBuilder<CourseMembership>()
            .Int("studentFK", &CourseMembership::studentFK, NotNull)
            .Int("courseFK", &CourseMembership::courseFK, NotNull)
            .String("remark", &CourseMembership::remark)
            .Id()
            .Build());
    return descriptor;
}

} // namespace vellora
