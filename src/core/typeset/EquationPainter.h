#pragma once

#include <cstdint>
#include <string_view>

#include "typeset/EqSurface.h"
#include "typeset/clsOperands.h"

namespace kes {

// The pen of the equation picture: X is where the next item starts, Y the current baseline (the
// middle of a line of text, where fraction bars lie).
struct EqPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const EqPoint&) const = default;
};

// Draws a measured tree onto the equation surface, moving EqPen as it goes.
class EquationPainter {
 public:
  EquationPainter(IEqSurface& surface, int32_t eqLineHeight);

  // Draws a sum from EqPen; leaves EqPen.X at its right end and EqPen.Y unchanged.
  void DrawOperands(const clsOperands& sum);
  // Prints text with its top-left corner at (x, y), then advances EqPen.X by its rounded width.
  void DrawEqText(std::string_view text, int32_t x, int32_t y);
  // Tall parentheses of height h centred on yc; each advances EqPen.X by 8.
  void DrawLeftParen(int32_t x, int32_t yc, int32_t h);
  void DrawRightParen(int32_t x, int32_t yc, int32_t h);

  EqPoint EqPen;

 private:
  void DrawFactors(const clsFactors& list);
  void DrawExponent(const clsFactor& factor);
  int32_t TextTop() const;

  IEqSurface& Surface;
  int32_t EqLineHeight;
};

}  // namespace kes
