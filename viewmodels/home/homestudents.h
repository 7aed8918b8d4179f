#pragma once

#include "models/student.h"

#include <QList>
#include <QString>

#include <optional>

namespace vellora {

class DataService;

namespace HomeStudents {

// The students of the home page's list, not yet in order. With activeCoursesOnly: each student of
// the shown current courses once, whose first or last name contains the query (case ignored in the
// current culture). Otherwise every student the store finds for the query.
QList<Student> Find(const DataService& data, bool activeCoursesOnly, const std::optional<QString>& query);

} // namespace HomeStudents

} // namespace vellora
