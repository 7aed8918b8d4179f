#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vellora {

// Which rows the course and student master-detail lists select when they are filled anew. The lists
// hand in the ids of all their rows (before filtering) and get the row to select back; -1 selects
// nothing. An id that has no row (a course or student deleted meanwhile) selects the first row.
namespace MasterDetailSelection {

// The row of the id among all rows, else the first row; -1 for an empty list.
int RowOf(const QList<int>& allIds, std::optional<int> id);

// The course list remembers the course selected last, in one value for the whole run, so that every
// course page opens on it again. Selections the list makes itself while it restores are not
// remembered.
class CourseMemory
{
public:
    // The course selected last in any course list; none at start.
    static std::optional<int>& LastSelectedCourseId();

    // The row to select after a (re)load: the remembered course's, else the first. Remembers nothing.
    int Restore(const QList<int>& allCourseIds);
    // A selection change of the list; remembered unless it comes from Restore.
    void SelectionChanged(std::optional<int> selectedCourseId);
    // Brackets the list's own selection while it restores.
    void SetTracking(bool tracking) { m_tracking = tracking; }

private:
    bool m_tracking = true;
};

// The parameter the student page is opened with: the course id, "___" and the student id; parts
// after the second are ignored. Each id is a decimal integer, blanks around it allowed; a part that
// is not one gives none.
struct StudentParameter
{
    std::optional<int> courseId;
    std::optional<int> studentId;

    static StudentParameter Parse(const QString& parameter);
};

// The filter to choose for the course: the first course filter of that course, else the first
// filter (all courses). The filters' course ids are none for filters that are not of a course.
int FilterOf(const QList<std::optional<int>>& filterCourseIds, int courseId);

} // namespace MasterDetailSelection

} // namespace vellora
