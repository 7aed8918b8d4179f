/*
 * Turns a course's stored seats into tiles on a grid. ReadSeats fetches the seats and remembers
 * them for HasSeats and HasNoSeats; Place then matches each seat with a row object and hands the
 * whole set of tiles to the grid. Drop later takes out the tiles of a single row.
 */
#include "viewmodels/common/seattiles.h"

#include "contracts/icheckliststore.h"
#include "contracts/ilogger.h"

using namespace Qt::StringLiterals;

namespace vellora {

SeatTiles::SeatTiles(double tileWidth, double tileHeight, ILogger* logger, QString missingRow,
                     QObject* parent)
    : m_grid(new SeatGridModel(tileWidth, tileHeight, parent))
    , m_logger(logger)
    , m_missingRow(std::move(missingRow))
{}

QList<Seat> SeatTiles::ReadSeats(const IChecklistStore& store, const Course& course)
{
    QList<Seat> seats;
    try {
        seats = store.LoadSeatingPlan(course);
    } catch (const std::exception& error) {
        // A plan that cannot be read shows as none; the tab stays usable.
        if (m_logger != nullptr) {
            m_logger->Error(error, u"The seating plan of course {CourseId} cannot be read."_s, course.id);
        }
    }
    // Also set after a failed read: the list is then empty, so HasNoSeats turns true instead of
    // waiting on.
    m_loadedSeats = seats;
    return seats;
}

void SeatTiles::Place(const QList<Seat>& seats, qsizetype rowCount, const std::function<QObject*(int)>& rowOf)
{
    QList<SeatGridModel::Tile> tiles;
    for (const Seat& seat : seats) {
        QObject* row = rowOf(seat.courseMembershipFK);
        if (row == nullptr) {
            if (m_logger != nullptr) {
                m_logger->Warning(m_missingRow, seat.courseMembershipFK, rowCount, seat.column.value_or(-1),
                                  seat.row.value_or(-1));
            }
            continue;
        }
        tiles.append({seat.column.value_or(-1), seat.row.value_or(-1), QPointer<QObject>(row)});
    }
    // SetTiles answers with the tiles it did not take, so each of them can be logged.
    for (const SeatGridModel::Tile& refused : m_grid->SetTiles(tiles)) {
        if (m_logger != nullptr) {
            m_logger->Warning(u"Skipping seat at column {SeatColumn}, row {SeatRow}: it is outside "
                              u"the seating plan or taken."_s,
                              refused.Column, refused.Row);
        }
    }
}

void SeatTiles::Drop(const QObject* row)
{
    // The row is compared by address only. A tile whose row is already destroyed holds null and no
    // longer matches, so call this while the row still exists.
    QList<SeatGridModel::Tile> tiles = m_grid->Tiles();
    tiles.removeIf([row](const SeatGridModel::Tile& tile) { return tile.Item.data() == row; });
    m_grid->SetTiles(tiles);
}

} // namespace vellora
