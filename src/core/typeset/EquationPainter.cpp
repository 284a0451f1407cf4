#include "typeset/EquationPainter.h"

#include "typeset/TypesetArithmetic.h"

namespace kes {

using typeset::AddClamped;
using typeset::HalfRounded;
using typeset::RoundHalfEven;

namespace {

constexpr int32_t kParenAdvance = 8;
constexpr double kParenRadius = 9.0;
// Where the arcs of a parenthesis meet its vertical stroke, from the ends of its height.
constexpr double kParenArcInset = 12.0;

}  // namespace

EquationPainter::EquationPainter(IEqSurface& surface, int32_t eqLineHeight)
    : Surface(surface), EqLineHeight(eqLineHeight) {}

int32_t EquationPainter::TextTop() const {
  return AddClamped(EqPen.Y, -static_cast<int64_t>(HalfRounded(EqLineHeight)));
}

void EquationPainter::DrawOperands(const clsOperands& sum) {
  for (const clsOperand& term : sum) {
    if (term.SignWidth >= 1) {
      Surface.PrintText(term.Sign == 1 ? " + " : " - ", EqPen.X, TextTop());
      EqPen.X = AddClamped(EqPen.X, term.SignWidth);
    }
    // Numerator, denominator and the next term are placed from the term's left edge, not from
    // where drawing the previous part left the pen, so a part drawn narrower than its measured
    // width (a separator with no factor after it) cannot shift the rest.
    const int32_t left = EqPen.X;
    const bool fraction = term.IsFraction();
    if (fraction) Surface.Line(left, EqPen.Y, static_cast<double>(left) + term.Width(), EqPen.Y);
    EqPen.X = AddClamped(left, term.NumerOffset());
    if (fraction) EqPen.Y = AddClamped(EqPen.Y, -static_cast<int64_t>(term.Numer.BottomHeight()));
    DrawFactors(term.Numer);
    if (fraction) {
      EqPen.X = AddClamped(left, term.DenomOffset());
      EqPen.Y = AddClamped(
          EqPen.Y, static_cast<int64_t>(term.Numer.BottomHeight()) + term.Denom.TopHeight());
      DrawFactors(term.Denom);
      EqPen.Y = AddClamped(EqPen.Y, -static_cast<int64_t>(term.Denom.TopHeight()));
    }
    EqPen.X = AddClamped(left, term.Width());
  }
}

void EquationPainter::DrawFactors(const clsFactors& list) {
  for (std::size_t i = 1; i <= list.Count(); ++i) {
    const clsFactor& factor = list.Item(i);
    if (const clsOperands* group = factor.Group()) {
      // The parentheses fit the group alone; a raised exponent does not stretch them.
      const int64_t twice =
          2 * static_cast<int64_t>(EqPen.Y) + factor.BaseBottomHeight() - factor.BaseTopHeight();
      const int32_t yc = RoundHalfEven(static_cast<double>(twice) / 2.0);
      const int32_t h = group->Height();
      DrawLeftParen(EqPen.X, yc, h);
      DrawOperands(*group);
      DrawRightParen(EqPen.X, yc, h);
    } else {
      DrawEqText(factor.Text(), EqPen.X, TextTop());
    }
    if (factor.HasExponent()) DrawExponent(factor);
    if (i != list.Count()) DrawEqText(" * ", EqPen.X, TextTop());
  }
}

void EquationPainter::DrawExponent(const clsFactor& factor) {
  const int64_t top =
      static_cast<int64_t>(EqPen.Y) - factor.BaseTopHeight() - factor.ExponentRaise();
  Surface.PrintExponentText(factor.ExponentText(), EqPen.X, typeset::ClampToInt32(top));
  EqPen.X = AddClamped(EqPen.X, factor.ExponentWidth());
}

void EquationPainter::DrawEqText(std::string_view text, int32_t x, int32_t y) {
  Surface.PrintText(text, x, y);
  EqPen.X = AddClamped(EqPen.X, RoundHalfEven(Surface.TextWidth(text)));
}

void EquationPainter::DrawLeftParen(int32_t x, int32_t yc, int32_t h) {
  const double top = yc - h / 2.0 + kParenArcInset;
  const double bottom = yc + h / 2.0 - kParenArcInset;
  Surface.Line(x, top, x, bottom);
  Surface.Arc(x + kParenRadius, top, kParenRadius, 1.9, 3.2);
  Surface.Arc(x + kParenRadius, bottom, kParenRadius, 3.2, 4.43);
  EqPen.X = AddClamped(EqPen.X, kParenAdvance);
}

void EquationPainter::DrawRightParen(int32_t x, int32_t yc, int32_t h) {
  const double top = yc - h / 2.0 + kParenArcInset;
  const double bottom = yc + h / 2.0 - kParenArcInset;
  Surface.Line(x + 8.0, top, x + 8.0, bottom);
  Surface.Arc(x - 2.0, top, kParenRadius, 0.0, 1.05);
  Surface.Arc(x - 2.0, bottom, kParenRadius, 5.23, 6.28);
  EqPen.X = AddClamped(EqPen.X, kParenAdvance);
}

}  // namespace kes
