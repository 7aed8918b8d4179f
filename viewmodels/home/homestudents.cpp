#include "viewmodels/home/homestudents.h"

#include "core/dataservice.h"

#include <QLocale>
#include <QSet>

namespace vellora::HomeStudents {

QList<Student> Find(const DataService& data, bool activeCoursesOnly, const std::optional<QString>& query)
{
    if (!activeCoursesOnly) {
        return data.GetStudents(query);
    }
    const QLocale locale;
    const QString needle = locale.toLower(query.value_or(QString()));
    QSet<int> listed;
    QList<Student> students;
    for (const Course& course : data.GetCourses(false, false)) {
        for (const Student& student : data.GetStudents(course.id)) {
            if (listed.contains(student.id)) {
                continue;
            }
            listed.insert(student.id);
            if (needle.isEmpty() || locale.toLower(student.firstName.value_or(QString())).contains(needle) ||
                locale.toLower(student.lastName.value_or(QString())).contains(needle)) {
                students.append(student);
            }
        }
    }
    return students;
}

} // namespace vellora::HomeStudents
