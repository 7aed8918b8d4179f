#pragma once

#include "models/course.h"

#include <QString>

namespace vellora {

class ICourseStore;

// The period and term texts of a course as every list of terms shows them.
namespace CourseTermTexts {

// The course's first and last day as long dates, either left out when the store knows none.
QString PeriodText(const ICourseStore& data, const Course& course);
// "Current" for the class's last term, else its period.
QString TermTitleText(const ICourseStore& data, const Course& course);

} // namespace CourseTermTexts

} // namespace vellora
