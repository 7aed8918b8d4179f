#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

namespace vellora {

// The tiles of a seating plan on its grid of GlobalConstants' columns and rows, laid out in
// pixels at zoom 1: a column or row that holds a tile is as wide or high as a tile, every other
// one is narrowed so that a plan with few seats stays compact. The view scales the whole by the
// zoom factor; ContentWidth and ContentHeight (zoomed) give the scroll range. Each tile binds the
// item it was given (an attendance row, a grade row).
class SeatGridModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(double zoom READ Zoom WRITE SetZoom NOTIFY gridChanged)
    Q_PROPERTY(double contentWidth READ ContentWidth NOTIFY gridChanged)
    Q_PROPERTY(double contentHeight READ ContentHeight NOTIFY gridChanged)
    Q_PROPERTY(double tileWidth READ TileWidth CONSTANT)
    Q_PROPERTY(double tileHeight READ TileHeight CONSTANT)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    static constexpr double UnusedSize = 20;

    enum Roles
    {
        ItemRole = Qt::UserRole + 1,
        ColumnRole,
        RowRole,
        XRole,
        YRole,
    };

    struct Tile
    {
        int Column = 0;
        int Row = 0;
        QPointer<QObject> Item;
    };

    explicit SeatGridModel(double tileWidth, double tileHeight, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every tile. Tiles outside the grid or on a cell already taken are refused: the
    // answer lists them, in the order given, for the caller to report.
    QList<Tile> SetTiles(const QList<Tile>& tiles);
    void Clear();
    const QList<Tile>& Tiles() const { return m_tiles; }

    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    double TileWidth() const { return m_tileWidth; }
    double TileHeight() const { return m_tileHeight; }
    // The unzoomed width of each column and height of each row.
    const QList<double>& ColumnWidths() const { return m_columnWidths; }
    const QList<double>& RowHeights() const { return m_rowHeights; }
    double ContentWidth() const;
    double ContentHeight() const;

Q_SIGNALS:
    void gridChanged();
    void countChanged();

private:
    void Layout();
    double ColumnX(int column) const;
    double RowY(int row) const;

    double m_tileWidth;
    double m_tileHeight;
    double m_zoom = 1.0;
    QList<Tile> m_tiles;
    QList<double> m_columnWidths;
    QList<double> m_rowHeights;
};

} // namespace vellora
