#pragma once

namespace vellora {

// The kind of a grading key; the record holds the plain number.
enum class GradingKeyType
{
    Points = 0,
    Mistakes = 1
};

} // namespace vellora
