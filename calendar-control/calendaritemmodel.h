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
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Rows sorted by item index, merged into the current ones: a row whose item index stays keeps its
    // control, which only moves or shows its new data. A changed row names the roles that changed;
    // neighbouring rows that changed the same roles are named in one report.
    void SetRows(std::vector<Row> rows);
    void SetSelectedItemIndex(int itemIndex);
    const std::vector<Row>& Rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
    int m_selected = -1;
};

} // namespace vellora
