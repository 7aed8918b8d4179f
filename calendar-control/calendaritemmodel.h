#pragma once

#include "appointmentlayout.h"

#include <QAbstractListModel>
#include <QColor>
#include <QDateTime>
#include <QVariant>
#include <QtQmlIntegration>

#include <vector>

namespace vellora {

// The shown timed items of a week, one row per item in the order of the calendar's items, with where
// the layout placed them. A relayout changes only the rows whose place or data changed, so the
// item controls are kept and only those move.
class CalendarItemModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role
    {
        ModelDataRole = Qt::UserRole + 1,
        ItemIndexRole,
        DayRole,
        TopRole,
        HeightRole,
        GroupTopRole,
        GroupHeightRole,
        ColumnRole,
        ColumnCountRole,
        ClippedRole,
        SelectedRole,
        BeginRole,
        EndRole,
        BeginTextRole,
        TextRole,
        ColorRole,
        // The row and its selection in one value, as the calendar's slots take them.
        RowStateRole,
    };

    struct Row
    {
        PlacedAppointment Placed;
        double GroupTop = 0;
        double GroupHeight = 0;
        QVariant Item;
        QDateTime Begin;
        QDateTime End;
        QString BeginText;
        QString Text;
        QColor Color;

        friend bool operator==(const Row&, const Row&) = default;
    };

    // What a slot shows of its row. One value rather than a slot member per role: each member a
    // delegate takes from its model is a binding of its own, made with the slot, and a week makes
    // a slot for each of its hundred items and more.
    struct RowState
    {
        Row Data;
        bool Selected = false;

        friend bool operator==(const RowState&, const RowState&) = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Rows sorted by item index, merged into the current ones: a row whose item index stays keeps its
    // control, which only moves or shows its new data. Only a row that shows something else is
    // reported changed (in its RowStateRole); neighbouring changed rows are named in one report.
    void SetRows(std::vector<Row> rows);
    void SetSelectedItemIndex(int itemIndex);
    const std::vector<Row>& Rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
    int m_selected = -1;
};

} // namespace vellora

Q_DECLARE_METATYPE(vellora::CalendarItemModel::RowState)
