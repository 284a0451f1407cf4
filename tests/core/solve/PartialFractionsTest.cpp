#include "solve/PartialFractions.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

namespace kes {
namespace {

using C = std::complex<double>;

// A polynomial of s from its integer coefficients, as text by ascending power (big ones fit).
UPoly Poly(const URing& ring, const std::vector<std::string>& coefficients) {
  UPoly p(ring);
  fmpz_t c;
  fmpz_init(c);
  for (std::size_t k = 0; k < coefficients.size(); ++k) {
    fmpz_set_str(c, coefficients[k].c_str(), 10);
    fmpz_poly_set_coeff_fmpz(p.get(), static_cast<slong>(k), c);
  }
  fmpz_clear(c);
  return p;
}

C Value(const UPoly& p, C s) {
  C sum = 0;
  for (slong k = fmpz_poly_length(p.get()) - 1; k >= 0; --k)
    sum = sum * s + fmpz_get_d(p.get()->coeffs + k);
  return sum;
}

struct Case {
  const char* name;
  std::vector<std::string> numerator, denominator;
  std::size_t terms;
  std::vector<C> exactPoles;  // poles that must come out exactly
};

TEST(PartialFractions, ReexpandToTheFractionAtTestPoints) {
  const Case cases[] = {
      {"simple real", {"1"}, {"0", "1000", "1"}, 2, {0.0, -1000.0}},
      {"double pole", {"1000000"}, {"0", "1000000", "2000", "1"}, 3, {0.0, -1000.0}},
      {"complex pair", {"1000000000", "0", "1"}, {"0", "1000000000", "10000", "1"}, 3, {0.0}},
      {"improper", {"5", "3", "1"}, {"1", "1"}, 1, {-1.0}},
      {"triple pole at zero", {"7", "1"}, {"0", "0", "0", "2", "1"}, 4, {0.0, -2.0}},
  };
  const URing ring({"s"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UPoly n = Poly(ring, c.numerator), d = Poly(ring, c.denominator);
    const auto fractions = ExpandPartialFractions(n, d);
    ASSERT_TRUE(fractions);
    EXPECT_EQ(fractions->terms.size(), c.terms);
    for (C pole : c.exactPoles) {
      EXPECT_TRUE(std::any_of(fractions->terms.begin(), fractions->terms.end(),
                              [&](const PoleTerm& t) { return t.pole == pole; }))
          << pole;
    }
    for (C s : {C(0.3, 0.7), C(0, 2), C(-5, 1), C(1.5, -0.25)}) {
      C sum = 0;
      for (std::size_t k = 0; k < fractions->polynomial.size(); ++k)
        sum += fractions->polynomial[k] * std::pow(s, static_cast<int>(k));
      for (const PoleTerm& t : fractions->terms)
        sum += t.coefficient / std::pow(s - t.pole, t.order);
      const C want = Value(n, s) / Value(d, s);
      EXPECT_LT(std::abs(sum - want), 1e-9 * std::abs(want)) << s << ": " << sum << " vs " << want;
    }
  }
}

// Re-expanding clustered poles in doubles cancels away the digits the test would compare, so
// their residues are compared with the exact values instead.
TEST(PartialFractions, ClusteredPolesKeepTheirResiduesToFullPrecision) {
  // 1 / ((s - 1)(s - 1 - 1e-8)) = 1e8 / (s - 1 - 1e-8) - 1e8 / (s - 1): exactly +-1e8 (the
  // integer scale 1e8 of the second factor divides them).
  const URing ring({"s"});
  const auto fractions = ExpandPartialFractions(
      Poly(ring, {"100000000"}), Poly(ring, {"100000001", "-200000001", "100000000"}));
  ASSERT_TRUE(fractions);
  ASSERT_EQ(fractions->terms.size(), 2u);
  for (const PoleTerm& t : fractions->terms) {
    const double want = t.pole.real() == 1.0 ? -1e8 : 1e8;
    EXPECT_EQ(t.coefficient, C(want, 0)) << t.pole;
  }
}

}  // namespace
}  // namespace kes
