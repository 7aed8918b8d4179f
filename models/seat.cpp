/*
 * Describes the fields of a Seat and rebuilds a seating plan from checklist entries. ReadSeats
 * passes each entry to ReadSeat, which parses its remark as JSON, and keeps the results that have
 * a free cell on the grid.
 */
#include "seat.h"

namespace vellora {

const RecordDescriptor<Seat>& Seat::Descriptor()
{
    static const RecordDescriptor<Seat> descriptor(
        QStringLiteral("Seat"), std::nullopt, 0,
        FieldListBuilder<Seat>()
            .Int("courseMembershipFK", &Seat::courseMembershipFK, NotNull)
            .Int("column", &Seat::column)
            .Int("row", &Seat::row)
            .Id()
            .Build());
    return descriptor;
}

} // namespace vellora

#include "recordjson.h"

namespace vellora {

std::optional<Seat> SeatingPlan::ReadSeat(const ChecklistEntry& entry)
{
    try {
        // An absent remark is read as empty text, which is no JSON and ends in the catch; the text
        // "null" gives no seat without an exception.
        return RecordJson::Deserialize<Seat>(entry.remark.value_or(QString()));
    } catch (const JsonError&) {
        // One damaged entry must not cost the course its whole plan.
        return std::nullopt;
    }
}

std::vector<Seat> SeatingPlan::ReadSeats(const std::vector<ChecklistEntry>& entries)
{
    std::vector<Seat> seats;
    for (const ChecklistEntry& entry : entries) {
        const auto seat = ReadSeat(entry);
        if (!seat || !seat->column || !seat->row)
            continue;
        // Compares with the seats kept so far, so entry order decides: a second seat at column 2,
        // row 3 is dropped.
        const bool taken = std::any_of(seats.begin(), seats.end(), [&](const Seat& other) {
            return other.column == seat->column && other.row == seat->row;
        });
        if (!taken)
            seats.push_back(*seat);
    }
    return seats;
}

} // namespace vellora
