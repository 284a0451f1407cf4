/*
 * Splits a quotient of integer polynomials into a polynomial part and pole terms in doubles, using
 * exact arithmetic first and error-tracking balls after it. The division with remainder and the
 * factoring of the denominator are exact; FactorTerms then turns one factor's roots into residues
 * at a given precision and reports whether they are accurate enough. A single inaccurate value
 * discards the terms gathered so far, and the pass is repeated at double the precision. PoleCache
 * carries the factors and roots through these passes and, if the caller keeps it, on to later
 * calls with the same denominator.
 */
#include "solve/PartialFractions.h"

#include <acb_poly.h>
#include <arb_fmpz_poly.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz_poly_factor.h>

#include <algorithm>

namespace kes {

namespace {

// The precision a double needs, with a margin for the last rounding.
constexpr slong kWantedBits = 60;
// 65536 bits. The search starts at 2 * bits + 128, so with coefficients above 32704 bits it makes
// no pass and the expansion gives nothing.
constexpr slong kMaxPrecision = 1 << 16;

// The accuracy is relative to the larger of the real and imaginary parts, so a tiny part beside a
// large one does not hold the value back.
bool Accurate(const acb_t z) {
  return acb_is_zero(z) || acb_rel_accuracy_bits(z) >= kWantedBits;
}

// A part whose ball holds zero is zero: its radius is below the accuracy asked for.
double ToDouble(const arb_t x) {
  return arb_contains_zero(x) ? 0.0 : arf_get_d(arb_midref(x), ARF_RND_NEAR);
}

std::complex<double> ToComplex(const acb_t z) {
  return {ToDouble(acb_realref(z)), ToDouble(acb_imagref(z))};
}

// The terms of the poles of one factor at one precision; false when a value is not yet
// accurate enough.
bool FactorTerms(const fmpz_poly_t factor, acb_srcptr roots, slong multiplicity,
                 const fmpq_poly_t remainder, const fmpz_poly_t denominator, slong prec,
                 std::vector<PoleTerm>& out) {
  const slong degree = fmpz_poly_degree(factor);
  acb_poly_t top, bottom, shiftedTop, shiftedBottom, rest, series;
  acb_poly_init(top);
  acb_poly_init(bottom);
  acb_poly_init(shiftedTop);
  acb_poly_init(shiftedBottom);
  acb_poly_init(rest);
  acb_poly_init(series);
  fmpz_poly_t integers;
  fmpz_poly_init(integers);
  // FLINT stores a rational polynomial as integer coefficients over one common denominator: s/2 +
  // 1/3 is 3s + 2 over 6. The integers are loaded first and divided by that denominator below.
  fmpq_poly_get_numerator(integers, remainder);
  acb_poly_set_fmpz_poly(top, integers, prec);
  arb_t scale;
  arb_init(scale);
  arb_set_fmpz(scale, fmpq_poly_denref(remainder));
  for (slong k = 0; k < acb_poly_length(top); ++k)
    acb_div_arb(top->coeffs + k, top->coeffs + k, scale, prec);
  acb_poly_set_fmpz_poly(bottom, denominator, prec);
  bool multiplicityDone = false;
  bool accurate = true;
  if (multiplicity == 1) {
    // A simple pole's residue is N(p) / D'(p): two evaluations instead of two Taylor shifts.
    acb_poly_t derivative;
    acb_poly_init(derivative);
    acb_poly_derivative(derivative, bottom, prec);
    acb_t a, b;
    acb_init(a);
    acb_init(b);
    for (slong r = 0; r < degree && accurate; ++r) {
      acb_poly_evaluate(a, top, roots + r, prec);
      acb_poly_evaluate(b, derivative, roots + r, prec);
      acb_div(a, a, b, prec);
      // If the ball of D'(p) still contains zero, the quotient is not finite; that counts as too
      // little precision, not as an error.
      accurate = Accurate(roots + r) && acb_is_finite(a) && Accurate(a);
      // The term is appended even when it has just failed the test; the caller drops the whole
      // list on false.
      out.push_back({ToComplex(roots + r), 1, ToComplex(a)});
    }
    acb_clear(a);
    acb_clear(b);
    acb_poly_clear(derivative);
    multiplicityDone = true;
  }
  for (slong r = 0; r < degree && accurate && !multiplicityDone; ++r) {
    // D(p + u) = u^m W(p + u): the residues are the first m Taylor coefficients of N/W at p.
    acb_poly_taylor_shift(shiftedTop, top, roots + r, prec);
    acb_poly_taylor_shift(shiftedBottom, bottom, roots + r, prec);
    // The lowest m coefficients are zero in theory but come out as small balls around zero.
    // Dropping them leaves W, whose constant term is nonzero, as the series division needs.
    acb_poly_shift_right(rest, shiftedBottom, multiplicity);
    acb_poly_div_series(series, shiftedTop, rest, multiplicity, prec);
    accurate = Accurate(roots + r);
    for (slong j = 0; j < multiplicity && accurate; ++j) {
      acb_t c;
      acb_init(c);
      acb_poly_get_coeff_acb(c, series, j);
      accurate = acb_is_finite(c) && Accurate(c);
      // Orders come out descending. For 1 / (s^2 (s + 1)) at p = 0, W = 1 + u and the series is 1
      // - u: order 2 gets 1, then order 1 gets -1.
      out.push_back({ToComplex(roots + r), static_cast<int>(multiplicity - j), ToComplex(c)});
      acb_clear(c);
    }
  }
  arb_clear(scale);
  fmpz_poly_clear(integers);
  acb_poly_clear(top);
  acb_poly_clear(bottom);
  acb_poly_clear(shiftedTop);
  acb_poly_clear(shiftedBottom);
  acb_poly_clear(rest);
  acb_poly_clear(series);
  return accurate;
}

}  // namespace

// A denominator's factors over the integers, and per factor its roots at a precision.
struct PoleCache {
  // A copy of the polynomial the factors belong to, compared by the caller to decide whether the
  // cache still applies.
  fmpz_poly_t denominator;
  fmpz_poly_factor_t factors;
  slong prec = 0;
  std::vector<acb_ptr> roots;  // per factor

  explicit PoleCache(const fmpz_poly_t d) {
    fmpz_poly_init(denominator);
    fmpz_poly_set(denominator, d);
    fmpz_poly_factor_init(factors);
    fmpz_poly_factor(factors, d);
  }
  PoleCache(const PoleCache&) = delete;
  PoleCache& operator=(const PoleCache&) = delete;
  ~PoleCache() {
    // Must come before the factors are cleared: their degrees give the lengths of the root arrays.
    ClearRoots();
    fmpz_poly_factor_clear(factors);
    fmpz_poly_clear(denominator);
  }
  void ClearRoots() {
    for (slong f = 0; f < static_cast<slong>(roots.size()); ++f)
      _acb_vec_clear(roots[static_cast<std::size_t>(f)], fmpz_poly_degree(factors->p + f));
    roots.clear();
  }
  // The roots of every factor to at least this precision.
  void Roots(slong wanted) {
    // Roots of a higher precision left by an earlier call are kept, so a later call may start with
    // better roots than it asks for.
    if (prec >= wanted) return;
    ClearRoots();
    prec = wanted;
    for (slong f = 0; f < factors->num; ++f) {
      const fmpz_poly_struct* factor = factors->p + f;
      const slong degree = fmpz_poly_degree(factor);
      acb_ptr r = _acb_vec_init(std::max<slong>(degree, 1));
      if (degree == 1) {
        // An exact rational pole: -f0 / f1.
        arb_set_fmpz(acb_realref(r), factor->coeffs);
        arb_neg(acb_realref(r), acb_realref(r));
        // The factor 2s + 3 gives -1.5; the factor s gives an exact zero. The imaginary part stays
        // at the zero it was initialised to.
        arb_div_fmpz(acb_realref(r), acb_realref(r), factor->coeffs + 1, prec);
      } else if (degree > 1) {
        // This routine needs a polynomial without repeated roots, which an irreducible factor is;
        // the multiplicity is kept apart in the factor's exponent.
        arb_fmpz_poly_complex_roots(r, factor, 0, prec);
      }
      roots.push_back(r);
    }
  }
};

std::optional<PartialFractions> ExpandPartialFractions(const UPoly& numerator,
                                                       const UPoly& denominator,
                                                       std::shared_ptr<PoleCache>* cache,
                                                       const std::atomic<bool>* cancel) {
  PartialFractions out;
  fmpq_poly_t n, d, quotient, remainder;
  fmpq_poly_init(n);
  fmpq_poly_init(d);
  fmpq_poly_init(quotient);
  fmpq_poly_init(remainder);
  fmpq_poly_set_fmpz_poly(n, numerator.get());
  fmpq_poly_set_fmpz_poly(d, denominator.get());
  // Over the rationals, since the leading coefficient need not divide evenly: s^2 / (2s + 1) gives
  // s/2 - 1/4 with remainder 1/4, stored as {-0.25, 0.5}.
  fmpq_poly_divrem(quotient, remainder, n, d);
  fmpq_t c;
  fmpq_init(c);
  arb_t rounded;
  arb_init(rounded);
  for (slong k = 0; k < fmpq_poly_length(quotient); ++k) {
    fmpq_poly_get_coeff_fmpq(c, quotient, k);
    arb_set_fmpq(rounded, c, 2 * kWantedBits);
    out.polynomial.push_back(arf_get_d(arb_midref(rounded), ARF_RND_NEAR));
  }
  arb_clear(rounded);
  fmpq_clear(c);
  // With no remainder there are no poles: the cache is left untouched and the terms stay empty.
  bool done = fmpq_poly_is_zero(remainder);
  if (!done) {
    std::shared_ptr<PoleCache> local;
    // A reference, so that a newly built cache is stored in the caller's pointer.
    std::shared_ptr<PoleCache>& kept = cache ? *cache : local;
    if (!kept || !fmpz_poly_equal(kept->denominator, denominator.get()))
      kept = std::make_shared<PoleCache>(denominator.get());
    const auto& factors = kept->factors;
    // Coefficients of many digits cancel in the evaluations: start above their size.
    const slong bits = std::max(FLINT_ABS(fmpz_poly_max_bits(denominator.get())),
                                FLINT_ABS(fmpz_poly_max_bits(numerator.get())));
    const auto Stopped = [&] { return cancel && cancel->load(std::memory_order_relaxed); };
    for (slong prec = 2 * bits + 128; prec <= kMaxPrecision && !done && !Stopped(); prec *= 2) {
      out.terms.clear();
      // Assumed until a factor falls short or a cancel arrives.
      done = true;
      kept->Roots(prec);
      for (slong f = 0; f < factors->num && done; ++f) {
        if (Stopped()) {
          // Without this, a cancel between factors would pass off a partial list as complete.
          done = false;
          break;
        }
        if (fmpz_poly_degree(factors->p + f) < 1) continue;
        done = FactorTerms(factors->p + f, kept->roots[static_cast<std::size_t>(f)],
                           factors->exp[f], remainder, denominator.get(), prec, out.terms);
      }
    }
  }
  fmpq_poly_clear(n);
  fmpq_poly_clear(d);
  fmpq_poly_clear(quotient);
  fmpq_poly_clear(remainder);
  if (!done) return std::nullopt;
  // Each pole's orders ascending.
  for (std::size_t start = 0; start < out.terms.size();) {
    // One pole's terms are adjacent and descending, so reversing each run of equal poles is
    // enough; a simple pole is a run of one.
    std::size_t end = start;
    while (end < out.terms.size() && out.terms[end].pole == out.terms[start].pole) ++end;
    std::reverse(out.terms.begin() + static_cast<std::ptrdiff_t>(start),
                 out.terms.begin() + static_cast<std::ptrdiff_t>(end));
    start = end;
  }
  return out;
}

}  // namespace kes
