#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace kes::typeset {

// Measures are 32-bit pixels; hostile texts can be long enough to overflow them, so every sum
// saturates instead of wrapping.
inline int32_t ClampToInt32(int64_t value) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value < lo ? lo : (value > hi ? hi : value));
}

inline int32_t AddClamped(int32_t a, int64_t b) {
  return ClampToInt32(static_cast<int64_t>(a) + b);
}

// Nearest whole number, halves to even. Not-a-number reads as 0; out-of-range values saturate.
inline int32_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  double floor = std::floor(value);
  double diff = value - floor;
  auto whole = static_cast<int64_t>(floor);
  if (diff > 0.5 || (diff == 0.5 && (whole % 2) != 0)) ++whole;
  return ClampToInt32(whole);
}

// Half of a whole number of pixels, rounded with halves to even.
inline int32_t HalfRounded(int32_t value) {
  return RoundHalfEven(value / 2.0);
}

}  // namespace kes::typeset
