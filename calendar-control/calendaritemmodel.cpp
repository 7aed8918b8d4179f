#include "calendaritemmodel.h"

#include <algorithm>

namespace vellora {

namespace {

// The roles whose values differ between the shown row and its new state. A turn of the week gives
// most rows a new item at the same place: an item control then rebinds only its item, and the
// bindings of its place are not evaluated again.
QList<int> ChangedRoles(const CalendarItemModel::Row& shown, const CalendarItemModel::Row& next)
{
    using Model = CalendarItemModel;
    QList<int> roles;
    const auto note = [&roles](bool differs, int role) {
        if (differs) {
            roles.push_back(role);
        }
    };
    note(shown.Item != next.Item || shown.Item.metaType() != next.Item.metaType(), Model::ModelDataRole);
    note(shown.Placed.ItemIndex != next.Placed.ItemIndex, Model::ItemIndexRole);
    note(shown.Placed.Day != next.Placed.Day, Model::DayRole);
    note(shown.Placed.Top != next.Placed.Top, Model::TopRole);
    note(shown.Placed.Height != next.Placed.Height, Model::HeightRole);
    note(shown.GroupTop != next.GroupTop, Model::GroupTopRole);
    note(shown.GroupHeight != next.GroupHeight, Model::GroupHeightRole);
    note(shown.Placed.Column != next.Placed.Column, Model::ColumnRole);
    note(shown.Placed.ColumnCount != next.Placed.ColumnCount, Model::ColumnCountRole);
    note(shown.Placed.ClippedAtEnd != next.Placed.ClippedAtEnd, Model::ClippedRole);
    note(shown.Begin != next.Begin, Model::BeginRole);
    note(shown.End != next.End, Model::EndRole);
    note(shown.BeginText != next.BeginText, Model::BeginTextRole);
    note(shown.Text != next.Text, Model::TextRole);
    note(shown.Color != next.Color, Model::ColorRole);
    return roles;
}

} // namespace

int CalendarItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant CalendarItemModel::data(const QModelIndex& index, int role) const
{
    Q_ASSERT(checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid));
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case ModelDataRole:
        return row.Item;
    case ItemIndexRole:
        return row.Placed.ItemIndex;
    case DayRole:
        return row.Placed.Day;
    case TopRole:
        return row.Placed.Top;
    case HeightRole:
        return row.Placed.Height;
    case GroupTopRole:
        return row.GroupTop;
    case GroupHeightRole:
        return row.GroupHeight;
    case ColumnRole:
        return row.Placed.Column;
    case ColumnCountRole:
        return row.Placed.ColumnCount;
    case ClippedRole:
        return row.Placed.ClippedAtEnd;
    case SelectedRole:
        return row.Placed.ItemIndex == m_selected;
    case BeginRole:
        return row.Begin;
    case EndRole:
        return row.End;
    case BeginTextRole:
        return row.BeginText;
    case TextRole:
        return row.Text;
    case ColorRole:
        return row.Color;
    default:
        return {};
    }
}

QHash<int, QByteArray> CalendarItemModel::roleNames() const
{
    return {
        {ModelDataRole, "modelData"},
        {ItemIndexRole, "itemIndex"},
        {DayRole, "day"},
        {TopRole, "itemTop"},
        {HeightRole, "itemHeight"},
        {GroupTopRole, "groupTop"},
        {GroupHeightRole, "groupHeight"},
        {ColumnRole, "column"},
        {ColumnCountRole, "columnCount"},
        {ClippedRole, "clipped"},
        {SelectedRole, "selected"},
        {BeginRole, "begin"},
        {EndRole, "end"},
        {BeginTextRole, "beginText"},
        {TextRole, "text"},
        {ColorRole, "color"},
    };
}

void CalendarItemModel::SetRows(std::vector<Row> rows)
{
    // Neighbouring rows that changed the same roles are reported together: a view over the model
    // looks through all its delegates for each report, and a page turn changes every row of a week
    // of a hundred items and more, mostly in the same roles.
    struct Changed
    {
        int First = -1;
        int Last = -1;
        QList<int> Roles;
    } changed;
    const auto report = [this, &changed] {
        if (changed.First >= 0) {
            emit dataChanged(index(changed.First), index(changed.Last), changed.Roles);
        }
        changed = {};
    };
    // Both lists are sorted by item index: walk them together, removing, inserting and updating rows.
    std::size_t row = 0;
    std::size_t next = 0;
    while (row < m_rows.size() || next < rows.size()) {
        const int position = static_cast<int>(row);
        if (next == rows.size() ||
            (row < m_rows.size() && m_rows[row].Placed.ItemIndex < rows[next].Placed.ItemIndex)) {
            report();
            beginRemoveRows({}, position, position);
            m_rows.erase(m_rows.begin() + position);
            endRemoveRows();
        } else if (row == m_rows.size() || rows[next].Placed.ItemIndex < m_rows[row].Placed.ItemIndex) {
            report();
            beginInsertRows({}, position, position);
            m_rows.insert(m_rows.begin() + position, std::move(rows[next]));
            endInsertRows();
            ++row;
            ++next;
        } else {
            QList<int> roles = ChangedRoles(m_rows[row], rows[next]);
            m_rows[row] = std::move(rows[next]);
            if (!roles.isEmpty()) {
                if (changed.Last != position - 1 || changed.Roles != roles) {
                    report();
                    changed.First = position;
                    changed.Roles = std::move(roles);
                }
                changed.Last = position;
            }
            ++row;
            ++next;
        }
    }
    report();
}

void CalendarItemModel::SetSelectedItemIndex(int itemIndex)
{
    if (itemIndex == m_selected) {
        return;
    }
    const auto rowOf = [this](int item) {
        const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), item, [](const Row& r, int value) {
            return r.Placed.ItemIndex < value;
        });
        return found != m_rows.end() && found->Placed.ItemIndex == item
                   ? static_cast<int>(found - m_rows.begin())
                   : -1;
    };
    const int before = rowOf(m_selected);
    m_selected = itemIndex;
    const int after = rowOf(m_selected);
    for (const int row : {before, after}) {
        if (row >= 0) {
            emit dataChanged(index(row), index(row), {SelectedRole});
        }
    }
}

} // namespace vellora
