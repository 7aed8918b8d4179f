#pragma once

namespace vellora {

// How a computed grade (a weighted mean) is rounded before it is shown or enters its parent's
// mean; the user's choice, stored as this number in the settings.
enum class GradeCalculationBehavior
{
    Exact = 0,
    Round100 = 1,
    Round10 = 2,
    Trunc100 = 3,
    Trunc10 = 4,
    Trunc = 5,
    RoundGrade = 6,
    RoundUpGrade = 7,
    RoundDownGrade = 8
};

} // namespace vellora
