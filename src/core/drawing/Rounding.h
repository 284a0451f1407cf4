#pragma once

#include <cmath>

namespace kes {

// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), as every rounding of pixel positions.
inline int RoundHalfEven(double v) {
  const double r = std::round(v);
  if (std::abs(v - std::trunc(v)) == 0.5) return int(2.0 * std::round(v / 2.0));
  return int(r);
}

}  // namespace kes
