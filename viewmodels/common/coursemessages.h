#pragma once

#include "models/course.h"
#include "models/grading.h"
#include "models/student.h"

#include <QString>

#include <optional>

namespace vellora {

// Messages about courses that lists of courses follow.

// A course was added; the record carries its id.
struct CourseAddedMessage
{
    vellora::Course Course;
};

// A course's hidden flag changed; the record carries the new flag.
struct ShowHideCourseMessage
{
    vellora::Course Course;
};

// The courses must be read again (a course was changed or continued). An edited course comes
// with its new record, which the view models of that course take over.
struct ResetCourseMessage
{
    std::optional<vellora::Course> Course;
};

// The terms of a course changed, so the current courses may be others.
struct TermsChangedMessage
{};

// A term of a class was chosen in place of the course shown; the page of Current opens Chosen.
struct SelectCourseTermMessage
{
    vellora::Course Current;
    vellora::Course Chosen;
};

// Courses or a term were deleted, or a course was continued: the course lists read every course anew.
struct ReloadCourseMasterDetailMessage
{};

// The performance grid builds the student's row again (a grade of the student changed).
struct ReloadTableRowStudentGradesMessage
{
    vellora::Student Student;
};

// The performance grid of the course grades every student for the graded item, one after the other.
struct StartBatchGradingMessage
{
    vellora::Course Course;
    vellora::GradingCriteria GradingCriteria;
};

// The token on which a deleted course's record is sent.
inline const QString CourseDeletedToken = QStringLiteral("CourseDeleted");

} // namespace vellora
