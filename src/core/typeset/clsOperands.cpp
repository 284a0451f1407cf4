/*
 * Adds up a sum's width, signs included, and keeps the largest top and bottom extents, so that all
 * its terms fit around one shared baseline.
 */
#include "typeset/clsOperands.h"

#include <algorithm>

#include "typeset/TypesetArithmetic.h"

namespace kes {

void clsOperands::Add(clsOperand operand) {
  Width_ = typeset::AddClamped(Width_, static_cast<int64_t>(operand.Width()) + operand.SignWidth);
  TopHeight_ = std::max(TopHeight_, operand.TopHeight());
  BottomHeight_ = std::max(BottomHeight_, operand.BottomHeight());
  Items_.push_back(std::move(operand));
}

int32_t clsOperands::Height() const {
  return typeset::AddClamped(TopHeight_, BottomHeight_);
}

}  // namespace kes
