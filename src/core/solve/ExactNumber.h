#pragma once

#include "solve/Polynomials.h"

namespace kes {

// The exact value of a finite double's shortest decimal form, as numerator over a positive
// denominator in lowest terms (4.7e-09 is 47/10^10, not the binary value nearest to it): the
// number its author wrote. False for an infinity or NaN.
bool ShortestDecimalFraction(double value, Integer& numerator, Integer& denominator);

}  // namespace kes
