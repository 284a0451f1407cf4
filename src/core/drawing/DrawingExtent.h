#pragma once

#include <cstdint>

namespace kes {

// The bounding box, in canvas pixels, of what the last full redraw counted: wires, node names,
// and parts with their labels. Starts inverted (Min at the canvas size, Max at 0), so a drawing
// that counts nothing leaves MinX > MaxX.
struct DrawingExtent {
  std::int32_t MinX = 0;
  std::int32_t MinY = 0;
  std::int32_t MaxX = 0;
  std::int32_t MaxY = 0;

  static DrawingExtent Empty(int canvasWidth, int canvasHeight) {
    return {canvasWidth, canvasHeight, 0, 0};
  }
  bool IsEmpty() const { return MinX > MaxX || MinY > MaxY; }

  void TakeInX(std::int32_t x);
  void TakeInY(std::int32_t y);
  // A fractional bound replaces the old one only when it lies beyond it, and is then rounded to
  // a whole pixel, halves to even.
  void TakeInMinX(double x);
  void TakeInMaxX(double x);
  void TakeInMinY(double y);
  void TakeInMaxY(double y);

  bool operator==(const DrawingExtent&) const = default;
};

}  // namespace kes
