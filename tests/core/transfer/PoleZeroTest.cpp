// Roots of denominators and numerators: exact where the factorisation over the rationals finds
// linear factors, certified otherwise, and always the roots of the polynomial re-expanded.
#include "transfer/PoleZero.h"

#include <gtest/gtest.h>

#include <complex>
#include <random>

namespace kes {
namespace {

std::vector<Integer> Coefficients(std::initializer_list<long> values) {
  std::vector<Integer> out;
  for (long v : values) {
    Integer c;
    fmpz_set_si(c.get(), v);
    out.push_back(c);
  }
  return out;
}

// The monic product of (s - root) over the roots, by ascending power.
std::vector<std::complex<double>> Expand(const std::vector<Root>& roots) {
  std::vector<std::complex<double>> p{1.0};
  for (const Root& r : roots)
    for (int k = 0; k < r.multiplicity; ++k) {
      std::vector<std::complex<double>> next(p.size() + 1, 0.0);
      for (std::size_t i = 0; i < p.size(); ++i) {
        next[i + 1] += p[i];
        next[i] -= r.value * p[i];
      }
      p = next;
    }
  return p;
}

TEST(PoleZero, ExactWhereTheFactorsAreLinear) {
  struct Case {
    std::vector<Integer> coefficients;
    std::vector<std::string> exact;  // in order of magnitude; "" for a certified one
    std::vector<int> multiplicity;
  };
  const Case cases[] = {
      {Coefficients({1000, 1}), {"-1000"}, {1}},
      {Coefficients({1, 3}), {"-1/3"}, {1}},
      {Coefficients({4, 4, 1}), {"-2"}, {2}},
      {Coefficients({0, 0, 2, 1}), {"0", "-2"}, {2, 1}},
      // s^2 + 1: the two certified roots on the imaginary axis.
      {Coefficients({1, 0, 1}), {"", ""}, {1, 1}},
  };
  for (const Case& k : cases) {
    const std::vector<Root> roots = RootsOf(k.coefficients);
    ASSERT_EQ(roots.size(), k.exact.size());
    for (std::size_t r = 0; r < roots.size(); ++r) {
      EXPECT_EQ(roots[r].text, k.exact[r]);
      EXPECT_EQ(roots[r].exact, !k.exact[r].empty());
      EXPECT_EQ(roots[r].multiplicity, k.multiplicity[r]);
    }
  }
}

TEST(PoleZero, RootsReExpandToThePolynomial) {
  // Random integer polynomials of degree up to 12, some with repeated factors.
  std::mt19937 random(20);
  for (int trial = 0; trial < 20; ++trial) {
    const int degree = 1 + static_cast<int>(random() % 12);
    std::vector<long> values;
    for (int k = 0; k <= degree; ++k) values.push_back(static_cast<long>(random() % 2001) - 1000);
    if (values.back() == 0) values.back() = 1;
    std::vector<Integer> c;
    for (long v : values) c.push_back(Coefficients({v})[0]);
    const std::vector<std::complex<double>> expanded = Expand(RootsOf(c));
    ASSERT_EQ(expanded.size(), values.size());
    double scale = 0;
    for (long v : values) scale = std::max(scale, std::abs(static_cast<double>(v)));
    for (std::size_t k = 0; k < values.size(); ++k)
      EXPECT_NEAR(std::abs(expanded[k] * static_cast<double>(values.back()) -
                           static_cast<double>(values[k])),
                  0, 1e-9 * scale * std::pow(10.0, degree / 4.0))
          << "trial " << trial << " coefficient " << k;
  }
}

TEST(PoleZero, ResonanceOfAComplexPair) {
  // s^2 + (w0/Q) s + w0^2 with w0 = 1000, Q = 5.
  const std::vector<Root> roots = RootsOf(Coefficients({1000000, 200, 1}));
  ASSERT_EQ(roots.size(), 2u);
  for (const Root& r : roots) {
    const Resonance res = ResonanceOf(r.value);
    EXPECT_NEAR(res.omega0, 1000, 1e-9);
    EXPECT_NEAR(res.q, 5, 1e-12);
  }
  EXPECT_TRUE(std::isinf(ResonanceOf({0, 3}).q));
}

}  // namespace
}  // namespace kes
