/*
 * Places a term around the baseline: a fraction has its whole numerator above and its whole
 * denominator below, while a plain product straddles the line.
 */
#include "typeset/clsOperand.h"

#include <algorithm>

#include "typeset/TypesetArithmetic.h"

namespace kes {

int32_t clsOperand::Width() const {
  return std::max(Numer.Width(), Denom.Width());
}

int32_t clsOperand::NumerOffset() const {
  if (Numer.Width() >= Denom.Width()) return 0;
  // Centres the narrower numerator: widths 21 over 50 give (50 - 21) / 2 = 14.
  return typeset::ClampToInt32((static_cast<int64_t>(Denom.Width()) - Numer.Width()) / 2);
}

int32_t clsOperand::DenomOffset() const {
  if (Denom.Width() >= Numer.Width()) return 0;
  return typeset::ClampToInt32((static_cast<int64_t>(Numer.Width()) - Denom.Width()) / 2);
}

int32_t clsOperand::TopHeight() const {
  return IsFraction() ? Numer.Height() : Numer.TopHeight();
}

int32_t clsOperand::BottomHeight() const {
  return IsFraction() ? Denom.Height() : Numer.BottomHeight();
}

int32_t clsOperand::Height() const {
  return typeset::AddClamped(Numer.Height(), Denom.Height());
}

}  // namespace kes
