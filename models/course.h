#pragma once

#include "model.h"

namespace vellora {

// The course table as data model versions up to 10 wrote it.
class CourseUntilDataModel10 : public Model
{
    VELLORA_RECORD(CourseUntilDataModel10)
public:
    std::optional<QString> title;
    // The school's own course code, free text.
    std::optional<QString> courseId;
    // "#RRGGBB" or "#AARRGGBB".
    std::optional<QString> courseColor;
    bool demoData = false;
};

// A course: one class of students in one school term.
class Course : public CourseUntilDataModel10
{
    VELLORA_RECORD(Course)
public:
    bool isHidden = false;

    QString ToString() const { return title.value_or(QString()); }
};

// Links a course to the course it continues, so that the terms of a class form a chain.
class CourseAncestry : public Model
{
    VELLORA_RECORD(CourseAncestry)
public:
    // The id of the newer course (not the school's course code of Course).
    std::int32_t courseId = 0;
    // The id of the course it continues.
    std::int32_t parentId = 0;
};

// A student in a course.
class CourseMembership : public Model
{
    VELLORA_RECORD(CourseMembership)
public:
    std::int32_t studentFK = 0;
    std::int32_t courseFK = 0;
    std::optional<QString> remark;
};

} // namespace vellora
