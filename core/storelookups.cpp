/*
 * Answers two shared lookups: the chain of linked courses around one course, walked in the
 * in-memory ancestry rows, and a set of students, fetched from the database with a single
 * parameterised query.
 */
#include "storelookups.h"

#include "tablemapping.h"

#include <QStringList>
#include <QVariantList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora::StoreLookups {

// With links from 2 to parent 1 and from 3 to parent 2, course 2 starts as {2}, becomes {1, 2}
// after the walk up and {1, 2, 3} after the walk down. A course without links gives itself alone.
QList<std::int32_t> GetTermIds(const MemoryTables& tables, std::int32_t courseId)
{
    const auto links = tables.courseAncestries.Get();
    QList<std::int32_t> chain{courseId};
    // A cycle in damaged data must not loop forever, hence the contains checks.
    for (std::int32_t c = courseId;;) {
        const auto link = std::find_if(links->begin(), links->end(),
                                       [c](const CourseAncestry& row) { return row.courseId == c; });
        if (link == links->end() || chain.contains(link->parentId)) {
            break;
        }
        c = link->parentId;
        chain.prepend(c);
    }
    for (std::int32_t c = courseId;;) {
        // If several rows name the same parent, the first one in table order is followed.
        const auto link = std::find_if(links->begin(), links->end(),
                                       [c](const CourseAncestry& row) { return row.parentId == c; });
        if (link == links->end() || chain.contains(link->courseId)) {
            break;
        }
        c = link->courseId;
        chain.append(c);
    }
    return chain;
}

QList<Student> QueryStudents(DbConnection& connection, const QList<int>& ids)
{
    if (ids.isEmpty()) {
        return {};
    }
    QStringList marks;
    QVariantList parameters;
    for (int id : ids) {
        marks << u"?"_s;
        parameters << id;
    }
    return TableMapping::Query<Student>(connection,
                                        u"SELECT * FROM \"%1\" WHERE \"id\" IN (%2)"_s.arg(
                                            TableMapping::TableOf(Student::Descriptor()), marks.join(u", ")),
                                        parameters);
}

} // namespace vellora::StoreLookups
