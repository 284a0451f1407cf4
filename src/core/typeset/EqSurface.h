#pragma once

#include <string_view>

namespace kes {

// Measures text in the equation font, in pixels. Texts are UTF-8. Measuring and printing must use
// the same font, or the layout and the picture disagree.
class IEqMeasurer {
 public:
  virtual ~IEqMeasurer() = default;
  virtual float TextWidth(std::string_view text) const = 0;
  virtual float TextHeight(std::string_view text) const = 0;
  // The same for the smaller font of raised exponents.
  virtual float ExponentTextWidth(std::string_view text) const = 0;
  virtual float ExponentTextHeight(std::string_view text) const = 0;
};

// The hidden picture an equation is typeset into: white background, pen 2 pixels wide, black.
// Coordinates are pixels, x to the right and y downward.
class IEqSurface : public IEqMeasurer {
 public:
  // Sets the picture's size and clears it to white.
  virtual void Reset(int width, int height) = 0;
  // Prints text with its top-left corner at (x, y), without background.
  virtual void PrintText(std::string_view text, int x, int y) = 0;
  virtual void PrintExponentText(std::string_view text, int x, int y) = 0;
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  // A circular arc running counterclockwise on screen from angle `from` to angle `to`, in radians
  // from the direction pointing right (pi/2 points up).
  virtual void Arc(double cx, double cy, double radius, double from, double to) = 0;
};

}  // namespace kes
