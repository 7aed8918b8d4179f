/*
 * Keeps student rows in the comparer's order and turns each change into a narrow model signal: one
 * row inserted, removed or moved, or a data change limited to the affected roles. Single rows are
 * placed on the assumption that the list is already sorted, so after a change of the sort settings
 * Sort or Reset has to run before Insert or Update can find the right place. Keeps lets a caller
 * skip the reset when a fresh read brought nothing new.
 */
#include "viewmodels/students/studentlistmodel.h"

#include "viewmodels/students/studentviewmodel.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include <algorithm>

namespace vellora {

namespace {

// Pairs each role with its name and the getter that answers it. The display role has no name of
// its own and gives the same text as displayName.
const ObjectListRole<StudentViewModel> StudentRoles[] = {
    {StudentListModel::StudentViewModelRole, "studentViewModel", RowObject},
    {StudentListModel::IdRole, "studentId", ValueOf<&StudentViewModel::Id>},
    {Qt::DisplayRole, nullptr, ValueOf<&StudentViewModel::DisplayName>},
    {StudentListModel::DisplayNameRole, "displayName", ValueOf<&StudentViewModel::DisplayName>},
    {StudentListModel::InitialsRole, "initials", ValueOf<&StudentViewModel::Initials>},
    {StudentListModel::ImageSourceRole, "imageSource", ValueOf<&StudentViewModel::ImageSource>},
    {StudentListModel::HasImageRole, "hasImage", ValueOf<&StudentViewModel::HasImage>},
    {StudentListModel::IsSelectedRole, "isSelected", ValueOf<&StudentViewModel::IsSelected>},
};

} // namespace

StudentListModel::StudentListModel(const StudentServices& services, QObject* parent)
    : ObjectListModel(StudentRoles, parent)
    , m_services(services)
{}

StudentListModel::~StudentListModel() = default;

StudentViewModel* StudentListModel::Create(const Student& student)
{
    auto* vm = new StudentViewModel(m_services, this);
    vm->Init(student);
    return vm;
}

void StudentListModel::RowChanged(StudentViewModel* row, RowChange change)
{
    // A row still being made is not in the list yet; a report from it finds no index here and is
    // dropped.
    const int at = static_cast<int>(m_rows.indexOf(row));
    if (at < 0) {
        return;
    }
    QList<int> roles;
    switch (change) {
    case RowChange::Student:
        roles = {IdRole, DisplayNameRole, InitialsRole, HasImageRole};
        break;
    case RowChange::Image:
        roles = {ImageSourceRole, HasImageRole};
        break;
    case RowChange::Selection:
        roles = {IsSelectedRole};
        break;
    }
    const QModelIndex shown = index(at);
    Q_EMIT dataChanged(shown, shown, roles);
}

void StudentListModel::Reset(const QList<Student>& students)
{
    ResetSorted(StudentViewModelHelper::GetSortedStudents(students, *m_services.settings));
}

void StudentListModel::ResetSorted(const QList<Student>& sorted)
{
    beginResetModel();
    // The old rows are set aside rather than deleted at once, because views may refer to them
    // until endResetModel has run.
    const QList<StudentViewModel*> old = std::exchange(m_rows, {});
    m_rows.reserve(sorted.size());
    for (const Student& student : sorted) {
        m_rows.append(Create(student));
    }
    endResetModel();
    qDeleteAll(old);
    Q_EMIT countChanged();
}

bool StudentListModel::Keeps(const QList<Student>& students)
{
    if (students.size() != m_rows.size()) {
        return false;
    }
    // Each match is erased from this table further down. As the sizes are equal, a repeated id is
    // caught too: students 1, 1 against rows 1, 2 fail at the second 1, which is no longer found.
    QHash<int, const Student*> shown;
    shown.reserve(m_rows.size());
    for (const StudentViewModel* row : std::as_const(m_rows)) {
        shown.insert(row->Id(), &row->GetStudent());
    }
    for (const Student& student : students) {
        const auto found = shown.constFind(student.id);
        if (found == shown.cend()) {
            return false;
        }
        // Rows of the store come without their picture; the one a row fetched is kept by it.
        if (student.picture && !student.picture->isEmpty()) {
            if (!(student == **found)) {
                return false;
            }
        } else {
            Student read = student;
            read.picture = (*found)->picture;
            if (!(read == **found)) {
                return false;
            }
        }
        shown.erase(found);
    }
    // Rows each strictly before the next have the one order a sort would give; equal neighbours
    // might change places, and a changed setting reorders them: both are sorted anew.
    const StudentViewModelComparer order = StudentViewModelComparer::FromSettings(*m_services.settings);
    for (qsizetype i = 1; i < m_rows.size(); ++i) {
        if (order.Compare(m_rows.at(i - 1)->GetStudent(), m_rows.at(i)->GetStudent()) >= 0) {
            return false;
        }
    }
    // Reached only when every comparison has passed, so an answer of false leaves the rows
    // untouched.
    for (StudentViewModel* row : std::as_const(m_rows)) {
        row->ReadCoursesAnew();
    }
    return true;
}

int StudentListModel::SortedRow(const Student& student, int skipRow) const
{
    const StudentViewModelComparer order = StudentViewModelComparer::FromSettings(*m_services.settings);
    // The rows are sorted: the place is behind every other row that does not come later, which is
    // also the final index once the skipped row has been taken out.
    int row = 0;
    // With rows A, C, E and student D, A and C do not come later, so the answer is 2. If C itself
    // is the row renamed to D, it is skipped and only A counts: the answer is 1, its index once
    // taken out. Equal rows count as well, so a newcomer goes behind them.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (i != skipRow && order.Compare(m_rows[i]->GetStudent(), student) <= 0) {
            ++row;
        }
    }
    return row;
}

void StudentListModel::Insert(const Student& student)
{
    if (RowOf(student.id) >= 0) {
        return;
    }
    const int row = SortedRow(student, -1);
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, Create(student));
    endInsertRows();
    Q_EMIT countChanged();
}

bool StudentListModel::Remove(int studentId)
{
    const int row = RowOf(studentId);
    if (row < 0) {
        return false;
    }
    beginRemoveRows(QModelIndex(), row, row);
    StudentViewModel* vm = m_rows.takeAt(row);
    endRemoveRows();
    // Freed only after endRemoveRows, when the views have been told that the row is gone.
    delete vm;
    Q_EMIT countChanged();
    return true;
}

bool StudentListModel::Update(const Student& student)
{
    const int row = RowOf(student.id);
    if (row < 0) {
        return false;
    }
    m_rows[row]->SetStudent(student);
    const int target = SortedRow(student, row);
    // Qt names the destination as the row to insert before, counted with the moved row still in
    // place: going from 1 to final index 3 passes 4, going from 3 to 1 passes 1. A move onto its
    // own place is refused by beginMoveRows, so equal indexes must skip the whole block.
    if (target != row) {
        // beginMoveRows counts the destination before the move.
        beginMoveRows(QModelIndex(), row, row, QModelIndex(), target > row ? target + 1 : target);
        m_rows.move(row, target);
        endMoveRows();
    }
    return true;
}

void StudentListModel::Sort()
{
    const StudentViewModelComparer order = StudentViewModelComparer::FromSettings(*m_services.settings);
    Q_EMIT layoutAboutToBeChanged();
    // Students the comparer calls equal keep their present order. Only the pointers change places,
    // so references to row objects stay valid.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [&order](const StudentViewModel* x, const StudentViewModel* y) {
                         return order.Compare(x->GetStudent(), y->GetStudent()) < 0;
                     });
    Q_EMIT layoutChanged();
}

StudentViewModel* StudentListModel::Find(int studentId) const
{
    const int row = RowOf(studentId);
    return row < 0 ? nullptr : m_rows.at(row);
}

int StudentListModel::RowOf(int studentId) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]->Id() == studentId) {
            return i;
        }
    }
    return -1;
}

} // namespace vellora
