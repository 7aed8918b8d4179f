/*
 * Supplies the nested values, a seat list and a remark status, that sample events can carry,
 * chosen to include absent entries, escaped characters and text beyond ASCII.
 */
#include "eventsamples.h"

namespace vellora::testing {

using namespace Qt::StringLiterals;

QList<std::optional<Seat>> SampleSeats()
{
    Seat placed;
    placed.courseMembershipFK = 41;
    placed.column = 0;
    placed.row = 3;
    placed.id = 7;
    // Column, row and id keep their defaults, which is what makes this seat unplaced.
    Seat unplaced;
    unplaced.courseMembershipFK = 42;
    return {placed, std::nullopt, unplaced};
}

RemarkStatus SampleRemarkStatus()
{
    RemarkStatus status;
    status.title = u"Hausaufgabe \u00FC & \"<b>\""_s;
    status.icon = u"\uE70F"_s;
    status.customIcon = u"custom+icon"_s;
    status.showInAttendance = true;
    status.color = u"#FF8800"_s;
    status.iconSet = u"Symbols"_s;
    status.id = 5;
    return status;
}

} // namespace vellora::testing
