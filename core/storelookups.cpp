#include "storelookups.h"

#include <algorithm>

namespace vellora::StoreLookups {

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

} // namespace vellora::StoreLookups
