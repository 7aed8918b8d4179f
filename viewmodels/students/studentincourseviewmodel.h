#pragma once

#include "viewmodels/students/studentviewmodel.h"

#include "models/course.h"

#include <optional>
#include <utility>

namespace vellora {

// A student as a member of one course, with the seat the seating-plan editor gives the student:
// column and row of the course's grid, or none while the student has no seat.
class StudentInCourseViewModel : public vellora::StudentViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool isUnseated READ IsUnseated NOTIFY seatChanged)
    Q_PROPERTY(int seatColumn READ SeatColumn NOTIFY seatChanged)
    Q_PROPERTY(int seatRow READ SeatRow NOTIFY seatChanged)

public:
    // Column and row, both from 0.
    using SeatPosition = std::pair<int, int>;

    using StudentViewModel::StudentViewModel;

    vellora::Course Course;

    const std::optional<SeatPosition>& Seat() const { return m_seat; }
    // Announces only a different seat.
    void SetSeat(const std::optional<SeatPosition>& seat);
    bool IsUnseated() const { return !m_seat.has_value(); }
    // -1 without a seat.
    int SeatColumn() const { return m_seat ? m_seat->first : -1; }
    int SeatRow() const { return m_seat ? m_seat->second : -1; }

Q_SIGNALS:
    void seatChanged();

private:
    std::optional<SeatPosition> m_seat;
};

} // namespace vellora
