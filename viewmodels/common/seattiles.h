#pragma once

#include "viewmodels/common/seatgridmodel.h"

#include "models/course.h"
#include "models/seat.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vellora {

class IChecklistStore;
class ILogger;

// The seating plan of a lesson tab: the course's seats read from the store, each with the tab's
// row of the student who sits there as its tile on the grid. A seat whose student has no row, and
// a tile the grid refuses, is logged and left out.
class SeatTiles
{
public:
    // `missingRow` is the log template of a seat without a row; it names {SeatCourseMembershipFk},
    // {AttendancesCount}, {SeatColumn} and {SeatRow}.
    SeatTiles(double tileWidth, double tileHeight, ILogger* logger, QString missingRow, QObject* parent);

    SeatGridModel* Grid() const { return m_grid; }
    // Whether the seats were read and there are none: the tab offers to make a plan.
    bool HasNoSeats() const { return m_loadedSeats && m_loadedSeats->isEmpty(); }
    // Whether the seats were read and the course has a plan.
    bool HasSeats() const { return m_loadedSeats && !m_loadedSeats->isEmpty(); }

    // The course's seats; a plan that cannot be read is logged and reads as none.
    QList<Seat> ReadSeats(const IChecklistStore& store, const Course& course);
    // Places on each seat the row `rowOf` gives for its course membership; `rowCount` is told
    // in the log of a seat without one.
    void Place(const QList<Seat>& seats, qsizetype rowCount, const std::function<QObject*(int)>& rowOf);
    // The row is gone: so is its tile.
    void Drop(const QObject* row);

private:
    SeatGridModel* m_grid;
    ILogger* m_logger;
    QString m_missingRow;
    // None until the first fill: the hint of a missing plan waits for it.
    std::optional<QList<Seat>> m_loadedSeats;
};

} // namespace vellora
