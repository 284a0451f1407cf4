#pragma once

#include <complex>
#include <string>
#include <vector>

#include "solve/Polynomials.h"

namespace kes {

// One root of a polynomial with integer coefficients. A root of a linear factor over the
// rationals is exact (text "-1000" or "-1/3"); the others are certified complex balls given to
// double precision.
struct Root {
  std::complex<double> value;
  int multiplicity = 1;
  bool exact = false;
  std::string text;  // the exact value; empty otherwise
};

// The roots of the polynomial with these coefficients (ascending powers; not all zero), each
// distinct root once, sorted by magnitude, then by imaginary part.
std::vector<Root> RootsOf(const std::vector<Integer>& coefficients);

// The natural frequency |p| (rad/s) and quality factor |p| / (2 |Re p|) of a complex root; Q is
// infinite on the imaginary axis.
struct Resonance {
  double omega0 = 0;
  double q = 0;
};
Resonance ResonanceOf(std::complex<double> root);

// The ratio of two integers to double precision, whatever their size.
double Ratio(const Integer& numerator, const Integer& denominator);

}  // namespace kes
