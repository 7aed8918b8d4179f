/*
 * Keeps the preview rows of an import and reports their changes to the views in as few model
 * signals as possible. Reset builds one row object per parsed line and connects its tick to
 * dataChanged, so a tick set on a row reaches the list's views too. The Remove methods and
 * SetAllSelected work on the same m_rows, and m_settingAll silences the per-row reports while all
 * ticks change together.
 */
#include "viewmodels/students/studenttoimportviewmodel.h"

#include "viewmodels/common/assignandnotify.h"

namespace vellora {

StudentToImportViewModel::StudentToImportViewModel(StudentImportRow row, QObject* parent)
    : QObject(parent)
    , m_row(std::move(row))
{}

void StudentToImportViewModel::SetIsSelected(bool selected)
{
    AssignAndNotify(m_isSelected, selected, this, &StudentToImportViewModel::isSelectedChanged);
}

namespace {

const ObjectListRole<StudentToImportViewModel> StudentToImportRoles[] = {
    {StudentToImportListModel::RowRole, "row", RowObject},
    {Qt::DisplayRole, nullptr, ValueOf<&StudentToImportViewModel::DisplayName>},
    {StudentToImportListModel::DisplayNameRole, "displayName",
     ValueOf<&StudentToImportViewModel::DisplayName>},
    {StudentToImportListModel::IsSelectedRole, "isSelected", ValueOf<&StudentToImportViewModel::IsSelected>},
};

} // namespace

StudentToImportListModel::StudentToImportListModel(QObject* parent)
    : ObjectListModel(StudentToImportRoles, parent)
{}

void StudentToImportListModel::Reset(const QList<StudentImportRow>& rows)
{
    beginResetModel();
    const QList<StudentToImportViewModel*> old = std::exchange(m_rows, {});
    for (const StudentImportRow& values : rows) {
        auto* row = new StudentToImportViewModel(values, this);
        // The position is looked up at the time of the tick, because removals shift rows after the
        // connection is made. A removed row lives on until deleteLater takes effect, and a tick in
        // that time finds no position and reports nothing.
        connect(row, &StudentToImportViewModel::isSelectedChanged, this, [this, row] {
            if (m_settingAll) {
                return;
            }
            const int at = static_cast<int>(m_rows.indexOf(row));
            if (at >= 0) {
                Q_EMIT dataChanged(index(at), index(at), {IsSelectedRole});
            }
        });
        m_rows.append(row);
    }
    endResetModel();
    // The old rows go only after endResetModel, when the model no longer hands them out.
    qDeleteAll(old);
    Q_EMIT countChanged();
}

void StudentToImportListModel::Remove(StudentToImportViewModel* row)
{
    const int at = static_cast<int>(m_rows.indexOf(row));
    if (at < 0) {
        return;
    }
    beginRemoveRows(QModelIndex(), at, at);
    m_rows.removeAt(at);
    endRemoveRows();
    row->deleteLater();
    Q_EMIT countChanged();
}

void StudentToImportListModel::Remove(const QSet<StudentToImportViewModel*>& rows)
{
    if (rows.isEmpty()) {
        return;
    }
    // From the end, so the positions of the runs still to remove stay as they were.
    for (qsizetype last = m_rows.size() - 1; last >= 0; --last) {
        if (!rows.contains(m_rows.at(last))) {
            continue;
        }
        // Widens the run downwards to its first row. With rows 0 to 5 and 1, 2 and 4 to remove,
        // row 4 goes alone and then 1 to 2 go together: two changes instead of three.
        qsizetype first = last;
        while (first > 0 && rows.contains(m_rows.at(first - 1))) {
            --first;
        }
        beginRemoveRows(QModelIndex(), static_cast<int>(first), static_cast<int>(last));
        const QList<StudentToImportViewModel*> removed = m_rows.mid(first, last - first + 1);
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        for (StudentToImportViewModel* row : removed) {
            row->deleteLater();
        }
        // The loop's own step then goes on at first - 1, the row just before the removed run.
        last = first;
    }
    Q_EMIT countChanged();
}

void StudentToImportListModel::SetAllSelected(bool selected)
{
    m_settingAll = true;
    for (StudentToImportViewModel* row : std::as_const(m_rows)) {
        row->SetIsSelected(selected);
    }
    m_settingAll = false;
    // An empty list has no last row to name, as its size minus one would be -1.
    if (!m_rows.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(static_cast<int>(m_rows.size()) - 1), {IsSelectedRole});
    }
}

} // namespace vellora
