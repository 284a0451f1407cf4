#pragma once

#include <atomic>
#include <complex>
#include <memory>
#include <optional>
#include <vector>

#include "solve/Polynomials.h"

namespace kes {

// One term c / (s - pole)^order of a partial-fraction expansion.
struct PoleTerm {
  std::complex<double> pole;
  int order = 1;
  std::complex<double> coefficient;
};

struct PartialFractions {
  std::vector<double> polynomial;  // the polynomial part, by ascending power of s
  std::vector<PoleTerm> terms;     // by pole, each pole's orders ascending
};

// numerator / denominator (univariate in s, denominator nonzero) as a polynomial plus a sum of
// pole terms. The denominator is factored exactly over the rationals first, so that exact poles
// such as s = 0 stay exact; the roots of each factor are certified complex balls (arb), and the
// residues (of repeated poles through the Taylor expansion of the rest at the pole) are worked
// at rising precision until every double given is correct to its last bits: double-precision
// root finders give wrong residues on clustered poles. Nothing when that precision is not
// reached within the limit.
//
// Unknowns of one circuit share their denominator: its factors and their certified roots are
// kept in the cache from one call to the next (null: none kept). A cancel request, read between
// the factors and the precisions, gives nothing at once.
struct PoleCache;
std::optional<PartialFractions> ExpandPartialFractions(const UPoly& numerator,
                                                       const UPoly& denominator,
                                                       std::shared_ptr<PoleCache>* cache = nullptr,
                                                       const std::atomic<bool>* cancel = nullptr);

}  // namespace kes
