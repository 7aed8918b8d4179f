/*
 * Holds the seat and compares before storing, so giving the same seat again stays silent.
 */
#include "viewmodels/students/studentincourseviewmodel.h"

namespace vellora {

void StudentInCourseViewModel::SetSeat(const std::optional<SeatPosition>& seat)
{
    if (seat == m_seat) {
        return;
    }
    m_seat = seat;
    Q_EMIT seatChanged();
}

} // namespace vellora
