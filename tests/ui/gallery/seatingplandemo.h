#pragma once

#include <QObject>
#include <QVariantMap>

namespace vellora::gallery {

// The seating-plan editor over the demo school's largest course: no student seated yet, most of
// them seated with one selected, and the questions that come before an empty or incomplete plan is
// saved.
enum class SeatingPlanShot
{
    Empty,
    Filled,
    EmptyWarning,
    IncompleteWarning,
};
QVariantMap EditSeatingPlanProperties(QObject& owner, SeatingPlanShot shot);

} // namespace vellora::gallery
