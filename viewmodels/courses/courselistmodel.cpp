#include "viewmodels/courses/courselistmodel.h"

#include "viewmodels/courses/courseviewmodel.h"

#include <algorithm>

namespace vellora {

CourseListModel::CourseListModel(IVelloraSettingsService& settings, QObject* parent)
    : QAbstractListModel(parent)
    , m_settings(settings)
{}

int CourseListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant CourseListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const CourseViewModel* entry = m_entries.at(index.row());
    switch (role) {
    case CourseViewModelRole:
        return QVariant::fromValue(const_cast<CourseViewModel*>(entry));
    case CourseIdRole:
        return entry->CourseId();
    case Qt::DisplayRole:
    case TitleRole:
        return entry->Title();
    case CourseColorRole:
        return entry->CourseColor();
    case IsHiddenRole:
        return entry->IsHidden();
    case IsVisibleInUIRole:
        return entry->IsVisibleInUI();
    default:
        return {};
    }
}

QHash<int, QByteArray> CourseListModel::roleNames() const
{
    return {
        {CourseViewModelRole, "courseViewModel"},
        {CourseIdRole, "courseId"},
        {TitleRole, "title"},
        {CourseColorRole, "courseColor"},
        {IsHiddenRole, "isHidden"},
        {IsVisibleInUIRole, "isVisibleInUI"},
    };
}

void CourseListModel::SetServices(const CourseViewModelServices& services)
{
    m_services.emplace(services);
    QList<Course> courses;
    for (const CourseViewModel* entry : std::as_const(m_entries)) {
        courses.append(entry->Course());
    }
    Reset(courses);
}

void CourseListModel::Reset(const QList<Course>& courses)
{
    QList<Course> sorted = courses;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [this](const Course& x, const Course& y) { return Compare(x, y) < 0; });
    const bool sizeChanged = sorted.size() != m_entries.size();
    beginResetModel();
    qDeleteAll(m_entries);
    m_entries.clear();
    for (const Course& course : std::as_const(sorted)) {
        m_entries.append(Create(course));
    }
    endResetModel();
    if (sizeChanged) {
        Q_EMIT countChanged();
    }
}

void CourseListModel::Insert(const Course& course)
{
    const int row = SortedRow(course);
    beginInsertRows(QModelIndex(), row, row);
    m_entries.insert(row, Create(course));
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
    CourseViewModel* entry = m_entries.takeAt(row);
    endRemoveRows();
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
    beginRemoveRows(QModelIndex(), row, row);
    CourseViewModel* entry = m_entries.takeAt(row);
    endRemoveRows();
    entry->SetCourse(course);
    entry->UpdateVisibility();
    const int target = SortedRow(course);
    beginInsertRows(QModelIndex(), target, target);
    m_entries.insert(target, entry);
    endInsertRows();
    return true;
}

void CourseListModel::UpdateVisibility()
{
    for (CourseViewModel* entry : std::as_const(m_entries)) {
        entry->UpdateVisibility();
    }
    if (!m_entries.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(static_cast<int>(m_entries.size()) - 1), {IsVisibleInUIRole});
    }
}

bool CourseListModel::HasActiveCourses() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const CourseViewModel* e) { return !e->IsHidden(); });
}

bool CourseListModel::HasHiddenCourses() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const CourseViewModel* e) { return e->IsHidden(); });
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
    if (x.isHidden != y.isHidden) {
        return x.isHidden ? 1 : -1;
    }
    return m_titleOrder.Compare(x.title.value_or(QString()), y.title.value_or(QString()));
}

int CourseListModel::SortedRow(const Course& course)
{
    // Behind the entries that do not sort after it, as a stable sort of the whole list puts it.
    int row = 0;
    for (const CourseViewModel* entry : std::as_const(m_entries)) {
        if (Compare(entry->Course(), course) <= 0) {
            ++row;
        }
    }
    return row;
}

int CourseListModel::RowOf(int courseId) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [courseId](const CourseViewModel* e) {
        return e->CourseId() == courseId;
    });
    return found == m_entries.end() ? -1 : static_cast<int>(found - m_entries.begin());
}

} // namespace vellora
