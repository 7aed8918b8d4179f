/*
 * Builds the course tiles and keeps them in one order through every change. Create makes each
 * entry, with the course services if they were set. Reset sorts the whole list, while Insert and
 * Update ask SortedRow for a single place; both ways rest on Compare, so they agree. Rows change
 * only between the begin and end calls of the Qt model.
 */
#include "viewmodels/courses/courselistmodel.h"

#include "viewmodels/courses/courseviewmodel.h"

#include <algorithm>

namespace vellora {

namespace {

// Each line ties a role to its name in QML and to the function that reads it from an entry.
// Qt::DisplayRole gives the title as well, for views that ask for the standard role.
const ObjectListRole<CourseViewModel> CourseRoles[] = {
    {CourseListModel::CourseViewModelRole, "courseViewModel", RowObject},
    {CourseListModel::CourseIdRole, "courseId", ValueOf<&CourseViewModel::CourseId>},
    {Qt::DisplayRole, nullptr, ValueOf<&CourseViewModel::Title>},
    {CourseListModel::TitleRole, "title", ValueOf<&CourseViewModel::Title>},
    {CourseListModel::CourseColorRole, "courseColor", ValueOf<&CourseViewModel::CourseColor>},
    {CourseListModel::IsHiddenRole, "isHidden", ValueOf<&CourseViewModel::IsHidden>},
    {CourseListModel::IsVisibleInUIRole, "isVisibleInUI", ValueOf<&CourseViewModel::IsVisibleInUI>},
};

} // namespace

CourseListModel::CourseListModel(IVelloraSettingsService& settings, QObject* parent)
    : ObjectListModel(CourseRoles, parent)
    , m_settings(settings)
{}

void CourseListModel::SetServices(const CourseViewModelServices& services)
{
    m_services.emplace(services);
    // The records are copied out first, because Reset deletes the entries that hold them.
    QList<Course> courses;
    for (const CourseViewModel* entry : std::as_const(m_rows)) {
        courses.append(entry->Course());
    }
    Reset(courses);
}

void CourseListModel::Reset(const QList<Course>& courses)
{
    QList<Course> sorted = courses;
    // The sort is stable, so courses that compare equal keep the order in which they were given.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [this](const Course& x, const Course& y) { return Compare(x, y) < 0; });
    // Compared before the rows are cleared, as the old size is lost afterwards.
    const bool sizeChanged = sorted.size() != m_rows.size();
    beginResetModel();
    qDeleteAll(m_rows);
    m_rows.clear();
    for (const Course& course : std::as_const(sorted)) {
        m_rows.append(Create(course));
    }
    endResetModel();
    if (sizeChanged) {
        Q_EMIT countChanged();
    }
}

void CourseListModel::Insert(const Course& course)
{
    // The id is not looked up here, so the caller must not pass a course that is already listed.
    const int row = SortedRow(course);
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, Create(course));
    endInsertRows();
    Q_EMIT countChanged();
}

bool CourseListModel::Remove(int courseId)
{
    const int row = RowOf(courseId);
    if (row < 0) {
        return false;
    }
    beginRemoveRows(QModelIndex(), row, row);
    CourseViewModel* entry = m_rows.takeAt(row);
    endRemoveRows();
    // Freed later, since a view may still be using the entry while it handles the removal.
    entry->deleteLater();
    Q_EMIT countChanged();
    return true;
}

bool CourseListModel::Update(const Course& course)
{
    const int row = RowOf(course.id);
    if (row < 0) {
        return false;
    }
    // The entry leaves the list before its new place is sought, so that SortedRow does not count
    // it. With A, B and C listed and A renamed to D, the rows left are B and C and the target is
    // 2. The same object returns to the list, and the count stays as it was.
    beginRemoveRows(QModelIndex(), row, row);
    CourseViewModel* entry = m_rows.takeAt(row);
    endRemoveRows();
    entry->SetCourse(course);
    entry->UpdateVisibility();
    const int target = SortedRow(course);
    beginInsertRows(QModelIndex(), target, target);
    m_rows.insert(target, entry);
    endInsertRows();
    return true;
}

void CourseListModel::UpdateVisibility()
{
    for (CourseViewModel* entry : std::as_const(m_rows)) {
        entry->UpdateVisibility();
    }
    // An empty list has no first or last index to report.
    if (!m_rows.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(static_cast<int>(m_rows.size()) - 1), {IsVisibleInUIRole});
    }
}

// An empty list has neither active nor hidden courses, and a mixed one has both.
bool CourseListModel::HasActiveCourses() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const CourseViewModel* e) { return !e->IsHidden(); });
}

bool CourseListModel::HasHiddenCourses() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const CourseViewModel* e) { return e->IsHidden(); });
}

CourseViewModel* CourseListModel::Create(const Course& course)
{
    auto* entry = m_services ? new CourseViewModel(m_settings, *m_services, this)
                             : new CourseViewModel(m_settings, this);
    entry->SetCourse(course);
    entry->UpdateVisibility();
    return entry;
}

int CourseListModel::Compare(const Course& x, const Course& y)
{
    // Being hidden outweighs the title: a hidden "A" comes after a shown "Z".
    if (x.isHidden != y.isHidden) {
        return x.isHidden ? 1 : -1;
    }
    // A course without a title is compared as if its title were empty.
    return m_titleOrder.Compare(x.title.value_or(QString()), y.title.value_or(QString()));
}

int CourseListModel::SortedRow(const Course& course)
{
    // Behind the entries that do not sort after it, as a stable sort of the whole list puts it.
    int row = 0;
    // Counting works because the list is already sorted. With "Class 9" and "Class 10" listed,
    // another "Class 9" gets row 1, behind its equal.
    for (const CourseViewModel* entry : std::as_const(m_rows)) {
        if (Compare(entry->Course(), course) <= 0) {
            ++row;
        }
    }
    return row;
}

int CourseListModel::RowOf(int courseId) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [courseId](const CourseViewModel* e) {
        return e->CourseId() == courseId;
    });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

} // namespace vellora
