/*
 * Builds up a product's extents as factors arrive: widths add, while top and bottom keep their
 * maximum.
 */
#include "typeset/clsFactors.h"

#include <algorithm>

#include "typeset/TypesetArithmetic.h"

namespace kes {

void clsFactors::Add(clsFactor factor) {
  // Dropping empty factors keeps Count() at 0, so an empty denominator makes no fraction.
  if (factor.IsEmpty()) return;
  Width_ = typeset::AddClamped(Width_, factor.Width());
  TopHeight_ = std::max(TopHeight_, factor.TopHeight());
  BottomHeight_ = std::max(BottomHeight_, factor.BottomHeight());
  Items_.push_back(std::move(factor));
}

void clsFactors::GrowWidth(int64_t pixels) {
  Width_ = typeset::AddClamped(Width_, pixels);
}

int32_t clsFactors::Height() const {
  return typeset::AddClamped(TopHeight_, BottomHeight_);
}

}  // namespace kes
