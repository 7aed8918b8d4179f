/*
 * Places tiles on a fixed grid and works out their pixel positions from the widths of the columns
 * and the heights of the rows before them. SetTiles filters the tiles and has Layout rebuild those
 * sizes within the same model reset, so a view never reads new tiles with old positions. Roles
 * answer unzoomed values and only the content size is multiplied by the zoom, which is why a new
 * zoom needs no reset.
 */
#include "viewmodels/common/seatgridmodel.h"

#include "viewmodels/common/globalconstants.h"

#include <numeric>

using namespace Qt::StringLiterals;

namespace vellora {

SeatGridModel::SeatGridModel(double tileWidth, double tileHeight, QObject* parent)
    : QAbstractListModel(parent)
    , m_tileWidth(tileWidth)
    , m_tileHeight(tileHeight)
{
    // Sizes every column and row as unused, because the content size sums over the whole grid even
    // before the first tiles come.
    Layout();
}

int SeatGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_tiles.size());
}

QVariant SeatGridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Tile& tile = m_tiles.at(index.row());
    switch (role) {
    case ItemRole:
        return QVariant::fromValue(tile.Item.data());
    case ColumnRole:
        return tile.Column;
    case RowRole:
        return tile.Row;
    case XRole:
        return ColumnX(tile.Column);
    case YRole:
        return RowY(tile.Row);
    default:
        return {};
    }
}

QHash<int, QByteArray> SeatGridModel::roleNames() const
{
    return {{ItemRole, "item"},
            {ColumnRole, "seatColumn"},
            {RowRole, "seatRow"},
            {XRole, "seatX"},
            {YRole, "seatY"}};
}

QList<SeatGridModel::Tile> SeatGridModel::SetTiles(const QList<Tile>& tiles)
{
    QList<Tile> placed;
    QList<Tile> refused;
    QList<bool> taken(GlobalConstants::SeatingPlanColumns * GlobalConstants::SeatingPlanRows, false);
    for (const Tile& tile : tiles) {
        const bool inside = tile.Column >= 0 && tile.Column < GlobalConstants::SeatingPlanColumns &&
                            tile.Row >= 0 && tile.Row < GlobalConstants::SeatingPlanRows;
        // Cells are numbered row by row: on a grid ten columns wide, column 3 of row 2 would be
        // cell 23. The -1 is never used as an index, as the next condition stops at a tile
        // outside.
        const qsizetype cell = inside ? tile.Row * GlobalConstants::SeatingPlanColumns + tile.Column : -1;
        // Of several tiles for one cell, the first given keeps it.
        if (!inside || taken.at(cell)) {
            refused.append(tile);
            continue;
        }
        taken[cell] = true;
        placed.append(tile);
    }
    // Has to be worked out before m_tiles is replaced below.
    const bool countChanges = placed.size() != m_tiles.size();
    beginResetModel();
    m_tiles = std::move(placed);
    Layout();
    endResetModel();
    if (countChanges) {
        Q_EMIT countChanged();
    }
    Q_EMIT gridChanged();
    return refused;
}

void SeatGridModel::Clear()
{
    SetTiles({});
}

void SeatGridModel::SetZoom(double zoom)
{
    // Zero, negative and NaN factors are ignored, and a factor that is practically the same sends
    // no signal.
    if (zoom > 0 && !qFuzzyCompare(zoom, m_zoom)) {
        m_zoom = zoom;
        Q_EMIT gridChanged();
    }
}

void SeatGridModel::Layout()
{
    // Starting from unused sizes narrows the columns and rows that the former tiles have left.
    m_columnWidths = QList<double>(GlobalConstants::SeatingPlanColumns, UnusedSize);
    m_rowHeights = QList<double>(GlobalConstants::SeatingPlanRows, UnusedSize);
    for (const Tile& tile : std::as_const(m_tiles)) {
        // The indexes need no check here, since SetTiles lets only tiles inside the grid into
        // m_tiles.
        m_columnWidths[tile.Column] = m_tileWidth;
        m_rowHeights[tile.Row] = m_tileHeight;
    }
}

double SeatGridModel::ColumnX(int column) const
{
    // The column itself is not counted: with tiles 100 wide in columns 0 and 2, column 3 starts at
    // 100 + 20 + 100 = 220. Passing the number of columns gives the full width.
    return std::accumulate(m_columnWidths.begin(), m_columnWidths.begin() + column, 0.0);
}

double SeatGridModel::RowY(int row) const
{
    return std::accumulate(m_rowHeights.begin(), m_rowHeights.begin() + row, 0.0);
}

double SeatGridModel::ContentWidth() const
{
    return ColumnX(GlobalConstants::SeatingPlanColumns) * m_zoom;
}

double SeatGridModel::ContentHeight() const
{
    return RowY(GlobalConstants::SeatingPlanRows) * m_zoom;
}

} // namespace vellora
