/*
 * Finds the roots of an integer polynomial by factoring it exactly first and going numeric only
 * within factors of degree two or more. Multiplicities therefore come from the factor exponents,
 * not from comparing nearby roots, and rational roots keep an exact text. Ratio and ResonanceOf
 * turn exact integers and finished roots into doubles.
 */
#include "transfer/PoleZero.h"

#include <acb_poly.h>
#include <arb_fmpz_poly.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kes {

namespace {

// A part whose ball holds zero is zero: its radius is below the accuracy asked for.
double ToDouble(const arb_t x) {
  return arb_contains_zero(x) ? 0.0 : arf_get_d(arb_midref(x), ARF_RND_NEAR);
}

}  // namespace

double Ratio(const Integer& numerator, const Integer& denominator) {
  arb_t a, b;
  arb_init(a);
  arb_init(b);
  arb_set_fmpz(a, numerator.get());
  arb_set_fmpz(b, denominator.get());
  // Dividing at 128 bits before converting keeps the quotient usable even when either integer is
  // beyond a double's range. The denominator must be nonzero.
  arb_div(a, a, b, 128);
  const double out = arf_get_d(arb_midref(a), ARF_RND_NEAR);
  arb_clear(a);
  arb_clear(b);
  return out;
}

std::vector<Root> RootsOf(const std::vector<Integer>& coefficients) {
  std::vector<Root> out;
  fmpz_poly_t p;
  fmpz_poly_init(p);
  for (std::size_t k = 0; k < coefficients.size(); ++k)
    fmpz_poly_set_coeff_fmpz(p, static_cast<slong>(k), coefficients[k].get());
  fmpz_poly_factor_t factors;
  fmpz_poly_factor_init(factors);
  // A constant or zero polynomial leaves the factor list empty and so yields no roots. Irreducible
  // factors have no repeated roots, which the numeric root finder below requires.
  if (fmpz_poly_degree(p) > 0) fmpz_poly_factor(factors, p);
  for (slong f = 0; f < factors->num; ++f) {
    const fmpz_poly_struct* factor = factors->p + f;
    const slong degree = fmpz_poly_degree(factor);
    const int multiplicity = static_cast<int>(factors->exp[f]);
    if (degree == 1) {
      // -f0 / f1 in lowest terms (the factor is primitive).
      Integer top, bottom;
      // For 2s + 3 this gives -3 over 2, written "-3/2"; a denominator of 1 is not written.
      fmpz_neg(top.get(), factor->coeffs);
      fmpz_set(bottom.get(), factor->coeffs + 1);
      if (fmpz_sgn(bottom.get()) < 0) {
        fmpz_neg(top.get(), top.get());
        fmpz_neg(bottom.get(), bottom.get());
      }
      std::string text = IntegerText(top.get());
      if (!fmpz_is_one(bottom.get())) text += "/" + IntegerText(bottom.get());
      out.push_back({{Ratio(top, bottom), 0.0}, multiplicity, true, text});
      continue;
    }
    // Certified roots at rising precision until each part is known to a double's accuracy.
    acb_ptr roots = _acb_vec_init(degree);
    // Coefficients of 10 bits start at 148 bits, then 296, and so on. The 60 bits asked for exceed
    // a double's 53; past 65536 bits the loop takes the accuracy it has reached.
    for (slong prec = 2 * FLINT_ABS(fmpz_poly_max_bits(factor)) + 128;; prec *= 2) {
      arb_fmpz_poly_complex_roots(roots, factor, 0, prec);
      bool accurate = true;
      for (slong r = 0; r < degree; ++r)
        accurate = accurate && (acb_is_zero(roots + r) || acb_rel_accuracy_bits(roots + r) >= 60);
      if (accurate || prec > (1 << 16)) break;
    }
    for (slong r = 0; r < degree; ++r)
      out.push_back({{ToDouble(acb_realref(roots + r)), ToDouble(acb_imagref(roots + r))},
                     multiplicity,
                     false,
                     {}});
    _acb_vec_clear(roots, degree);
  }
  fmpz_poly_factor_clear(factors);
  fmpz_poly_clear(p);
  // Of a conjugate pair with equal magnitudes, the root below the real axis comes first.
  std::stable_sort(out.begin(), out.end(), [](const Root& a, const Root& b) {
    const double ma = std::abs(a.value), mb = std::abs(b.value);
    if (ma != mb) return ma < mb;
    return a.value.imag() < b.value.imag();
  });
  return out;
}

// A root at -3 + 4i gives w0 = 5 and 5 / (2 * 3) = 0.83; one on the imaginary axis gives infinity.
// The sign of the real part does not matter.
Resonance ResonanceOf(std::complex<double> root) {
  const double w0 = std::abs(root);
  const double damping = std::abs(root.real());
  return {w0, damping == 0 ? std::numeric_limits<double>::infinity() : w0 / (2 * damping)};
}

}  // namespace kes
