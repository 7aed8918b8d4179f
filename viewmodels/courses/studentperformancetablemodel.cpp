/*
 * Presents the students' rows to a Qt view as a flat table: the first AttendanceColumns columns
 * take their text from the row, later ones from its cells, and each column has a header object.
 * Reset changes the rows in place when the number of headers is unchanged and otherwise resets the
 * whole model. Rows and headers that drop out are deleted here through deleteLater, so a caller
 * must not delete them as well. Follow links a row's signals to the model, which passes them on as
 * dataChanged.
 */
#include "viewmodels/courses/studentperformancetablemodel.h"

#include "viewmodels/common/keyedrows.h"

using namespace Qt::StringLiterals;

namespace vellora {

// ---- StudentPerformanceTableModel ---------------------------------------------------------------

StudentPerformanceTableModel::StudentPerformanceTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{}

int StudentPerformanceTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell of this flat table, which has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int StudentPerformanceTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant StudentPerformanceTableModel::data(const QModelIndex& index, int role) const
{
    // Refuses an invalid or foreign index, one out of range and one with a parent, so the at calls
    // on rows and headers below stay in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    StudentPerformanceViewModel* row = m_rows.at(index.row());
    const int column = index.column();
    // Cells are counted from the end of the attendance columns: with six of those, column 8 is
    // cell 2.
    StudentPerformanceCellViewModel* cell =
        column >= AttendanceColumns ? row->CellAt(column - AttendanceColumns) : nullptr;
    switch (role) {
    case RowRole:
        return QVariant::fromValue<QObject*>(row);
    case KindRole:
        return column < AttendanceColumns ? static_cast<int>(StudentPerformanceKind::Attendance)
                                          : m_headers.at(column)->KindValue();
    case Qt::DisplayRole:
    case TextRole:
        if (column < AttendanceColumns) {
            return row->AttendanceText(column);
        }
        // A row with fewer cells than columns shows nothing there, nor does a remark status not
        // counted: the cell shows the text as it is.
        return cell != nullptr && cell->IsVisible() ? cell->DisplayName() : QString();
    case CellRole:
        return QVariant::fromValue<QObject*>(cell);
    case ColumnWidthRole:
        return column < m_headers.size() ? m_headers.at(column)->Width() : 0;
    default:
        return {};
    }
}

QVariant StudentPerformanceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_headers.size()) {
        return {};
    }
    // The display role carries the header object rather than a text, so its properties can be
    // bound.
    return QVariant::fromValue<QObject*>(m_headers.at(section));
}

QHash<int, QByteArray> StudentPerformanceTableModel::roleNames() const
{
    return {{Qt::DisplayRole, "display"}, {RowRole, "row"},   {KindRole, "kind"},
            {TextRole, "text"},           {CellRole, "cell"}, {ColumnWidthRole, "columnWidth"}};
}

void StudentPerformanceTableModel::Reset(QList<StudentPerformanceViewModel*> rows,
                                         QList<StudentPerformanceHeaderViewModel*> headers)
{
    // Change announces no inserted or removed columns, so a different header count needs the full
    // reset.
    if (headers.size() == m_headers.size()) {
        Change(std::move(rows), std::move(headers));
        return;
    }
    beginResetModel();
    const QList<StudentPerformanceViewModel*> oldRows = std::exchange(m_rows, std::move(rows));
    const QList<StudentPerformanceHeaderViewModel*> oldHeaders = std::exchange(m_headers, std::move(headers));
    endResetModel();
    for (StudentPerformanceViewModel* row : std::as_const(m_rows)) {
        Follow(row);
    }
    // Runs after endResetModel, once the views have been told to drop the old rows; rows passed in
    // again are still in m_rows and survive.
    Release(oldRows, oldHeaders);
}

void StudentPerformanceTableModel::Change(QList<StudentPerformanceViewModel*> rows,
                                          QList<StudentPerformanceHeaderViewModel*> headers)
{
    const QList<StudentPerformanceHeaderViewModel*> oldHeaders = std::exchange(m_headers, std::move(headers));
    const bool newHeaders = oldHeaders != m_headers;
    if (newHeaders && !m_headers.isEmpty()) {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, static_cast<int>(m_headers.size() - 1));
    }
    // These ids run parallel to m_rows, as students does to rows: position n in one belongs to
    // position n in the other.
    QList<int> shown;
    for (const StudentPerformanceViewModel* row : std::as_const(m_rows)) {
        shown.append(row->StudentId());
    }
    QList<int> students;
    for (const StudentPerformanceViewModel* row : std::as_const(rows)) {
        students.append(row->StudentId());
    }
    // A student who stays takes the new row in the same place.
    const KeyedObjectChange<StudentPerformanceViewModel> change =
        ChangeKeyedObjects(*this, m_rows, shown, rows, students);
    for (StudentPerformanceViewModel* row : std::as_const(m_rows)) {
        Follow(row);
    }
    // Replaced rows keep their place, so the view learns of them through dataChanged. Three rows
    // and eight columns give the range (0,0) to (2,7); with either list empty there is no such
    // range.
    if ((!change.replaced.isEmpty() || newHeaders) && !m_rows.isEmpty() && !m_headers.isEmpty()) {
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    Release(change.gone, oldHeaders);
}

void StudentPerformanceTableModel::Release(const QList<StudentPerformanceViewModel*>& rows,
                                           const QList<StudentPerformanceHeaderViewModel*>& headers)
{
    for (StudentPerformanceViewModel* row : rows) {
        if (!m_rows.contains(row)) {
            // deleteLater leaves the row alive until the event loop runs, so its signals are cut
            // off first.
            row->disconnect(this);
            row->deleteLater();
        }
    }
    for (StudentPerformanceHeaderViewModel* header : headers) {
        if (!m_headers.contains(header)) {
            header->deleteLater();
        }
    }
}

void StudentPerformanceTableModel::SetHeaders(QList<StudentPerformanceHeaderViewModel*> headers)
{
    Reset(m_rows, std::move(headers));
}

void StudentPerformanceTableModel::Replace(qsizetype at, StudentPerformanceViewModel* row)
{
    // The position has to be that of an existing row; Insert also takes the row count, which
    // appends.
    StudentPerformanceViewModel* old = std::exchange(m_rows[at], row);
    Follow(row);
    const int r = static_cast<int>(at);
    Q_EMIT dataChanged(index(r, 0), index(r, std::max(0, columnCount() - 1)));
    if (old != row) {
        old->disconnect(this);
        old->deleteLater();
    }
}

void StudentPerformanceTableModel::Insert(qsizetype at, StudentPerformanceViewModel* row)
{
    const int r = static_cast<int>(at);
    beginInsertRows(QModelIndex(), r, r);
    m_rows.insert(at, row);
    endInsertRows();
    Follow(row);
}

void StudentPerformanceTableModel::Remove(qsizetype at)
{
    const int r = static_cast<int>(at);
    beginRemoveRows(QModelIndex(), r, r);
    // Taken out between the begin and end calls but deleted after them, when the views no longer
    // refer to it.
    StudentPerformanceViewModel* old = m_rows.takeAt(at);
    endRemoveRows();
    old->disconnect(this);
    old->deleteLater();
}

void StudentPerformanceTableModel::Follow(StudentPerformanceViewModel* row)
{
    // Once per row, also when a new set of headers keeps the rows.
    row->disconnect(this);
    // The connections end when the row is deleted, so the captured pointer is not used afterwards.
    connect(row, &StudentPerformanceViewModel::countsChanged, this, [this, row] { RowChanged(row); });
    connect(row, &StudentPerformanceViewModel::cellsChanged, this, [this, row] { RowChanged(row); });
}

void StudentPerformanceTableModel::RowChanged(StudentPerformanceViewModel* row)
{
    // Looked up at each signal because inserts and removals shift positions; -1 means the row has
    // left the table.
    const qsizetype at = m_rows.indexOf(row);
    if (at < 0 || m_headers.isEmpty()) {
        return;
    }
    const int r = static_cast<int>(at);
    Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
}

} // namespace vellora
