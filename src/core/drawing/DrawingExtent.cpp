/*
 * Widens the bounding box, by whole coordinates on both ends or by fractional ones on a single
 * side.
 */
#include "drawing/DrawingExtent.h"

#include <algorithm>

#include "base/Numbers.h"

namespace kes {

// Both ends are tested because the box starts inverted: with MinX 800 and MaxX 0, a first x of 120
// sets both.
void DrawingExtent::TakeInX(std::int32_t x) {
  MinX = std::min(MinX, x);
  MaxX = std::max(MaxX, x);
}

void DrawingExtent::TakeInY(std::int32_t y) {
  MinY = std::min(MinY, y);
  MaxY = std::max(MaxY, y);
}

void DrawingExtent::TakeInMinX(double x) {
  if (x < MinX) MinX = std::int32_t(RoundHalfEven(x));
}
void DrawingExtent::TakeInMaxX(double x) {
  if (x > MaxX) MaxX = std::int32_t(RoundHalfEven(x));
}
void DrawingExtent::TakeInMinY(double y) {
  if (y < MinY) MinY = std::int32_t(RoundHalfEven(y));
}
void DrawingExtent::TakeInMaxY(double y) {
  if (y > MaxY) MaxY = std::int32_t(RoundHalfEven(y));
}

}  // namespace kes
