#pragma once

#include "viewmodels/common/keyedrows.h"
#include "viewmodels/courses/studentperformanceheaderviewmodel.h"
#include "viewmodels/courses/studentperformanceviewmodel.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

namespace vellora {

// The grid's rows as a table for the views: one row per student in the students' order, one
// column per header (the six attendance counts first). A changed student replaces its own row. A
// new table of as many columns changes the rows in place: a student who stays keeps his place
// (or moves), only the students who joined or left are inserted or removed; a new number of
// columns resets the table.
class StudentPerformanceTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Roles
    {
        RowRole = Qt::UserRole + 1,
        KindRole,
        TextRole,
        CellRole,
        // The column's width, so that a cell is made at its size: made narrower and widened by
        // the view, its texts were laid out twice.
        ColumnWidthRole,
    };

    // The attendance counts come first.
    static constexpr int AttendanceColumns = 6;

    explicit StudentPerformanceTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The header view model of the column (Qt::DisplayRole, horizontal).
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<StudentPerformanceViewModel*>& Rows() const { return m_rows; }
    const QList<StudentPerformanceHeaderViewModel*>& Headers() const { return m_headers; }
    // A new table: the rows and headers given; the old ones are freed once the views let go.
    void Reset(QList<StudentPerformanceViewModel*> rows, QList<StudentPerformanceHeaderViewModel*> headers);
    void SetHeaders(QList<StudentPerformanceHeaderViewModel*> headers);
    void Replace(qsizetype at, StudentPerformanceViewModel* row);
    void Insert(qsizetype at, StudentPerformanceViewModel* row);
    void Remove(qsizetype at);

private:
    void Change(QList<StudentPerformanceViewModel*> rows, QList<StudentPerformanceHeaderViewModel*> headers);
    void Follow(StudentPerformanceViewModel* row);
    // Frees the rows and headers given that the table no longer holds, once the views let go.
    void Release(const QList<StudentPerformanceViewModel*>& rows,
                 const QList<StudentPerformanceHeaderViewModel*>& headers);
    void RowChanged(StudentPerformanceViewModel* row);
    template <typename Model, typename T>
    friend KeyedObjectChange<T> ChangeKeyedObjects(Model& model, QList<T*>& rows, const QList<int>& rowKeys,
                                                   const QList<T*>& fresh, const QList<int>& freshKeys);

    QList<StudentPerformanceViewModel*> m_rows;
    QList<StudentPerformanceHeaderViewModel*> m_headers;
};

} // namespace vellora
