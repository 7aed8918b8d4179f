/*
 * Turns a remembered or passed-in id into a row number for a list being filled. The last course is
 * one static value shared by all CourseMemory objects, while the tracking flag belongs to each
 * object, so a list switches its own tracking off before it restores and on again afterwards.
 */
#include "viewmodels/common/masterdetailselection.h"

#include <QStringList>

namespace vellora::MasterDetailSelection {

int RowOf(const QList<int>& allIds, std::optional<int> id)
{
    if (allIds.isEmpty()) {
        return -1;
    }
    // With ids 4, 7 and 9, id 7 gives row 1, while id 5 or no id gives row 0.
    const qsizetype row = id ? allIds.indexOf(*id) : -1;
    return row >= 0 ? static_cast<int>(row) : 0;
}

std::optional<int>& CourseMemory::LastSelectedCourseId()
{
    static std::optional<int> last;
    return last;
}

int CourseMemory::Restore(const QList<int>& allCourseIds)
{
    return RowOf(allCourseIds, LastSelectedCourseId());
}

void CourseMemory::SelectionChanged(std::optional<int> selectedCourseId)
{
    // An empty selection is stored too, and the next Restore then falls back to the first row.
    if (m_tracking) {
        LastSelectedCourseId() = selectedCourseId;
    }
}

namespace {

std::optional<int> ParseId(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

StudentParameter StudentParameter::Parse(const QString& parameter)
{
    // "12___7" gives course 12 and student 7; text without "___" is a single part, so both ids
    // stay empty.
    const QStringList parts = parameter.split(QStringLiteral("___"));
    StudentParameter result;
    if (parts.size() >= 2) {
        result.courseId = ParseId(parts.at(0));
        result.studentId = ParseId(parts.at(1));
    }
    return result;
}

int FilterOf(const QList<std::optional<int>>& filterCourseIds, int courseId)
{
    if (filterCourseIds.isEmpty()) {
        return -1;
    }
    const qsizetype row = filterCourseIds.indexOf(std::optional<int>(courseId));
    return row >= 0 ? static_cast<int>(row) : 0;
}

} // namespace vellora::MasterDetailSelection
