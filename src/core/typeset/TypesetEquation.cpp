/*
 * Turns equation text into a picture in three steps: the parser builds and measures a tree, the
 * size comes from the tree's extents, and the painter walks the tree with one pen. The surface is
 * both measurer and canvas, so sizing and drawing use the same fonts. It must be reset to the
 * computed size before painting starts.
 */
#include "typeset/TypesetEquation.h"

#include <algorithm>

#include "typeset/EquationPainter.h"
#include "typeset/TypesetArithmetic.h"

namespace kes {

namespace {

constexpr std::string_view kEquals = " = ";

}  // namespace

EqPictureSize EquationPictureSize(const ParsedEquation& equation, const IEqMeasurer& measurer) {
  const clsOperands* left = equation.LeftSide.get();
  const clsOperands* right = equation.RightSide.get();
  double width = left ? left->Width() : 0;
  int32_t top = left ? left->TopHeight() : 0;
  int32_t bottom = left ? left->BottomHeight() : 0;
  if (right) {
    width += right->Width();
    if (right->Width() > 0) width += measurer.TextWidth(kEquals);
    top = std::max(top, right->TopHeight());
    bottom = std::max(bottom, right->BottomHeight());
  }
  // The width stays a double until here because the measured " = " may be fractional: 40 + 30 +
  // 12.6 gives 83.
  return {typeset::RoundHalfEven(width), typeset::AddClamped(top, bottom)};
}

void DrawEquation(const ParsedEquation& equation, IEqSurface& surface) {
  const EqPictureSize size = EquationPictureSize(equation, surface);
  surface.Reset(size.Width, size.Height);

  EquationPainter painter(surface, equation.EqLineHeight);
  // The larger top extent puts the taller side's top at y = 0: with tops of 9 and 20 the baseline
  // is 20, and the first side starts 11 pixels down.
  int32_t baseline = equation.LeftSide ? equation.LeftSide->TopHeight() : 0;
  if (equation.RightSide) baseline = std::max(baseline, equation.RightSide->TopHeight());
  painter.EqPen = {0, baseline};
  if (equation.LeftSide) painter.DrawOperands(*equation.LeftSide);
  if (equation.RightSide) {
    // With an empty right side this " = " lies beyond the picture's right edge.
    const int64_t top =
        static_cast<int64_t>(painter.EqPen.Y) - typeset::HalfRounded(equation.EqLineHeight);
    painter.DrawEqText(kEquals, painter.EqPen.X, typeset::ClampToInt32(top));
    painter.DrawOperands(*equation.RightSide);
  }
}

EqPictureSize TypesetEquation(std::string_view text, IEqSurface& surface,
                              IMessageService& messages) {
  EquationParser parser(text, surface, messages);
  const ParsedEquation equation = parser.Parse();
  DrawEquation(equation, surface);
  return EquationPictureSize(equation, surface);
}

}  // namespace kes
