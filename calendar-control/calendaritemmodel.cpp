#include "calendaritemmodel.h"

#include <algorithm>
#include <iterator>

namespace vellora {

namespace {

// The roles whose values differ between the shown row and its new state: none when it shows the
// same. A turn of the week gives most rows a new item at the same place: its slot then tells only
// of its item, and the bindings of its place are not evaluated again.
QList<int> ChangedRoles(const CalendarItemModel::Row& shown, const CalendarItemModel::Row& next)
{
    using Model = CalendarItemModel;
    const bool newItem = shown.Item != next.Item || shown.Item.metaType() != next.Item.metaType();
    if (newItem) {
        return {Model::ModelDataRole, Model::RowStateRole};
    }
    return shown == next ? QList<int>() : QList<int>{Model::RowStateRole};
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
    case RowStateRole:
        return QVariant::fromValue(RowState{row, row.Placed.ItemIndex == m_selected});
    default:
        return {};
    }
}

// The slots take a row as one value: each role a delegate takes from its model costs it a look-up of
// its own as it is made, named or not, and a week makes a slot for each of its hundred items and
// more. The item is named beside it, as a model of one role would make its modelData an alias of
// that role, whose change then reached only the alias. The other roles are read in C++ only.
QHash<int, QByteArray> CalendarItemModel::roleNames() const
{
    return {{ModelDataRole, "modelData"}, {RowStateRole, "rowState"}};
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
    // Neighbouring rows that go or come are reported in one removal or insertion: a view handles
    // each report for all its delegates, and a week's page shows its hundred items and more at once.
    std::size_t row = 0;
    std::size_t next = 0;
    const auto goes = [&](std::size_t shown, std::size_t coming) {
        return shown < m_rows.size() &&
               (coming == rows.size() || m_rows[shown].Placed.ItemIndex < rows[coming].Placed.ItemIndex);
    };
    const auto comes = [&](std::size_t shown, std::size_t coming) {
        return coming < rows.size() &&
               (shown == m_rows.size() || rows[coming].Placed.ItemIndex < m_rows[shown].Placed.ItemIndex);
    };
    while (row < m_rows.size() || next < rows.size()) {
        const int position = static_cast<int>(row);
        if (goes(row, next)) {
            report();
            std::size_t end = row + 1;
            while (goes(end, next)) {
                ++end;
            }
            beginRemoveRows({}, position, static_cast<int>(end) - 1);
            m_rows.erase(m_rows.begin() + position, m_rows.begin() + static_cast<std::ptrdiff_t>(end));
            endRemoveRows();
        } else if (comes(row, next)) {
            report();
            std::size_t end = next + 1;
            while (comes(row, end)) {
                ++end;
            }
            const auto count = static_cast<int>(end - next);
            beginInsertRows({}, position, position + count - 1);
            m_rows.insert(m_rows.begin() + position,
                          std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(next)),
                          std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(end)));
            endInsertRows();
            row += static_cast<std::size_t>(count);
            next = end;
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
            emit dataChanged(index(row), index(row), {RowStateRole});
        }
    }
}

} // namespace vellora
