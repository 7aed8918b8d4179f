#pragma once

#include "models/course.h"
#include "models/grading.h"
#include "models/student.h"

#include <QList>

namespace vellora {

// A graded item that some, but not all, students of its course have a grade record for.
struct ContinueGradeAggregate
{
    vellora::GradingCriteria GradingCriteria;
    // The course's students without a record of the item, in the course's student order.
    QList<Student> MissingStudents;
    // The item's ancestors, its parent first, up to the root.
    QList<vellora::GradingCriteria> Ancestors;
    int StudentCount = 0;
    // StudentCount minus the number of the item's records.
    int MissingCount = 0;
};

} // namespace vellora
