#pragma once

#include <cstdint>

#include "typeset/clsFactors.h"

namespace kes {

// One term of a sum: a signed product, or a fraction when its denominator holds factors.
class clsOperand {
 public:
  int32_t Sign = 1;
  // Width of the sign drawn in front of the term; 0 draws no sign.
  int32_t SignWidth = 0;
  clsFactors Numer;
  clsFactors Denom;

  bool IsFraction() const { return Denom.Count() > 0; }
  int32_t Width() const;
  int32_t NumerOffset() const;
  int32_t DenomOffset() const;
  int32_t TopHeight() const;
  int32_t BottomHeight() const;
  int32_t Height() const;
};

}  // namespace kes
