#pragma once

namespace vellora::DoubleExtensions {

// Cuts the value toward zero after `decimals` decimals (2.789 -> 2.78, -2.789 -> -2.78). The scaled
// value is held as a 32-bit integer; beyond that range it saturates at the integer's limits.
double TruncateWithPrecision(double value, int decimals);

} // namespace vellora::DoubleExtensions
