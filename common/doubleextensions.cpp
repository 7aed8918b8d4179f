/*
 * Scales the value by a power of ten, drops the fraction, clamps to 32 bits and scales back.
 */
#include "doubleextensions.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vellora::DoubleExtensions {

double TruncateWithPrecision(double value, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    const double scaled = std::trunc(value * factor);
    std::int32_t whole = 0;
    // NaN fails both range comparisons below, so without this test it would reach the integer
    // cast, which is undefined for it.
    if (std::isnan(scaled)) {
        whole = 0;
    } else if (scaled >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        whole = std::numeric_limits<std::int32_t>::max();
    } else if (scaled <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        whole = std::numeric_limits<std::int32_t>::min();
    } else {
        whole = static_cast<std::int32_t>(scaled);
    }
    return whole / factor;
}

} // namespace vellora::DoubleExtensions
