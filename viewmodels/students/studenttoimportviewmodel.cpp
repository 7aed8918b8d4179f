#include "viewmodels/students/studenttoimportviewmodel.h"

namespace vellora {

StudentToImportViewModel::StudentToImportViewModel(StudentImportRow row, QObject* parent)
    : QObject(parent)
    , m_row(std::move(row))
{}

void StudentToImportViewModel::SetIsSelected(bool selected)
{
    if (selected != m_isSelected) {
        m_isSelected = selected;
        Q_EMIT isSelectedChanged();
    }
}

int StudentToImportListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant StudentToImportListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    StudentToImportViewModel* row = m_rows.at(index.row());
    switch (role) {
    case RowRole:
        return QVariant::fromValue(row);
    case Qt::DisplayRole:
    case DisplayNameRole:
        return row->DisplayName();
    case IsSelectedRole:
        return row->IsSelected();
    }
    return {};
}

QHash<int, QByteArray> StudentToImportListModel::roleNames() const
{
    return {{RowRole, "row"}, {DisplayNameRole, "displayName"}, {IsSelectedRole, "isSelected"}};
}

void StudentToImportListModel::Reset(const QList<StudentImportRow>& rows)
{
    beginResetModel();
    const QList<StudentToImportViewModel*> old = std::exchange(m_rows, {});
    for (const StudentImportRow& values : rows) {
        auto* row = new StudentToImportViewModel(values, this);
        connect(row, &StudentToImportViewModel::isSelectedChanged, this, [this, row] {
            const int at = static_cast<int>(m_rows.indexOf(row));
            if (at >= 0) {
                Q_EMIT dataChanged(index(at), index(at), {IsSelectedRole});
            }
        });
        m_rows.append(row);
    }
    endResetModel();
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

} // namespace vellora
