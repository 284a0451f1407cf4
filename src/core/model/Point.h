#pragma once

#include <cstdint>

namespace kes {

// A canvas position in whole pixels, x to the right and y downward.
struct Point {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  bool operator==(const Point&) const = default;
};

}  // namespace kes
