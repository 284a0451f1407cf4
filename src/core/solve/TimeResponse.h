#pragma once

#include <string>

#include "solve/PartialFractions.h"

namespace kes {

// The inverse Laplace transform of a partial-fraction expansion, v(t) for t >= 0, in MATLAB
// syntax: c/(s - p)^k gives c*t^(k-1)/(k-1)!*exp(p*t); a pair of conjugate poles a + i*w,
// a - i*w gives real terms A*exp(a*t)*cos(w*t) + B*exp(a*t)*sin(w*t); the polynomial part gives
// impulses,
// dirac(t) and its derivatives dirac(n, t). Numbers have `digits` significant digits (1 to 17);
// terms whose numbers are all zero are left out; "0" when nothing is left.
std::string TimeResponse(const PartialFractions& fractions, int digits);

}  // namespace kes
