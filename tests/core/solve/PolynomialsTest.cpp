// The gcds of large polynomials, which images modulo a prime and shortcuts settle where they can,
// and the text of polynomials in s.
#include "solve/Polynomials.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>

namespace kes {
namespace {

TEST(Polynomials, GcdOfLargeOperandsFindsEveryCommonFactor) {
  const MRing ring({"C", "R", "s"});
  auto Number = [&](long n) {
    Integer i;
    fmpz_set_si(i.get(), n);
    return ring.Constant(i.get());
  };
  const MPoly c = ring.Generator(0), r = ring.Generator(1), s = ring.Generator(2);
  // (1 + C + R + s)^20 and (2 + C + 3R + s)^20: 1,771 terms each, coprime.
  MPoly p = Number(1), q = Number(1);
  const MPoly pBase = Add(Add(Add(Number(1), c), r), s);
  const MPoly qBase = Add(Add(Add(Number(2), c), Mul(Number(3), r)), s);
  for (int k = 0; k < 20; ++k) {
    p = Mul(p, pBase);
    q = Mul(q, qBase);
  }
  ASSERT_GT(Terms(p) + Terms(q), 2000u);
  struct Row {
    const char* name;
    MPoly factor;  // multiplies both operands: what the gcd must be
  };
  const Row rows[] = {
      {"coprime", Number(1)},
      {"a number", Number(6)},
      {"a factor in s", Add(s, r)},
      {"a factor free of s", Add(r, c)},
      {"both", Mul(Number(2), Mul(Add(s, c), Add(r, Number(5))))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const MPoly g = Gcd(Mul(p, row.factor), Mul(Mul(q, row.factor), Number(5)));
    EXPECT_TRUE(Equal(g, row.factor)) << Matlab(g);
  }
}

// A polynomial in s from its coefficients, lowest power first.
UPoly InS(const URing& ring, std::initializer_list<long> coefficients) {
  UPoly p(ring);
  slong k = 0;
  for (long c : coefficients) fmpz_poly_set_coeff_si(p.get(), k++, c);
  return p;
}

TEST(Polynomials, UnivariateGcdAndQuotientsAgreeWithTheModularGcd) {
  const URing ring({"s"});
  // (s + 3)^12 and (7 s^2 - 5)^6, coprime, and their product: large enough coefficients that the
  // shortcuts matter.
  UPoly p = InS(ring, {1}), q = InS(ring, {1});
  for (int k = 0; k < 12; ++k) p = Mul(p, InS(ring, {3, 1}));
  for (int k = 0; k < 6; ++k) q = Mul(q, InS(ring, {-5, 0, 7}));
  const UPoly base = Mul(p, q);
  struct Row {
    const char* name;
    UPoly a, b;
  };
  const Row rows[] = {
      {"equal primitive parts", Mul(base, InS(ring, {6})), Mul(base, InS(ring, {-4}))},
      {"one divides the other", Mul(base, InS(ring, {10})), Mul(base, InS(ring, {-15, 1, 2}))},
      {"the other divides the one", Mul(base, InS(ring, {4, 0, 0, -1})),
       Mul(base, InS(ring, {-2}))},
      {"a small common factor", Mul(p, InS(ring, {-3, 2})), Mul(q, InS(ring, {-15, 10}))},
      {"a small common factor, negated", Mul(p, InS(ring, {3, -2, 1})),
       Mul(q, InS(ring, {-6, 4, -2}))},
      {"a large common factor, neither dividing", Mul(base, InS(ring, {1, 1})),
       Mul(base, InS(ring, {2, 0, 9}))},
      {"coprime", p, q},
      {"coprime small ones with contents", InS(ring, {2, 4}), InS(ring, {4, 8, 0, 6})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UPoly reference(ring);
    fmpz_poly_gcd(reference.get(), row.a.get(), row.b.get());
    EXPECT_TRUE(Equal(Gcd(row.a, row.b), reference)) << Matlab(Gcd(row.a, row.b));
    EXPECT_TRUE(Equal(Gcd(row.b, row.a), reference)) << Matlab(Gcd(row.b, row.a));
    // The quotients, which the shortcuts find on their way.
    UPoly a = row.a, b = row.b;
    RemoveGcd(a, b);
    EXPECT_TRUE(Equal(Mul(a, reference), row.a)) << Matlab(a);
    EXPECT_TRUE(Equal(Mul(b, reference), row.b)) << Matlab(b);
  }
}

// A polynomial in s from the decimal texts of its coefficients, lowest power first.
UPoly InS(const URing& ring, std::initializer_list<std::string> coefficients) {
  UPoly p(ring);
  slong k = 0;
  Integer c;
  for (const std::string& text : coefficients) {
    fmpz_set_str(c.get(), text.c_str(), 10);
    fmpz_poly_set_coeff_fmpz(p.get(), k++, c.get());
  }
  return p;
}

// Pairs built from random factors, large and small, shared or not, with random contents and
// signs: every shortcut's answer and quotients against FLINT's modular gcd.
TEST(Polynomials, RandomUnivariatePairsAgreeWithTheModularGcd) {
  const URing ring({"s"});
  std::mt19937_64 random(20261222);
  auto Factor = [&](int degree, long range) {
    UPoly f(ring);
    for (int k = 0; k <= degree; ++k)
      fmpz_poly_set_coeff_si(f.get(), k, static_cast<long>(random() % (2 * range + 1)) - range);
    if (fmpz_poly_degree(f.get()) < degree) fmpz_poly_set_coeff_si(f.get(), degree, 1);
    return f;
  };
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(trial);
    // A power of a small factor gives the large coefficients of an elimination.
    UPoly shared = Factor(static_cast<int>(random() % 3), 5);
    for (int k = static_cast<int>(random() % 8); k > 0; --k)
      shared = Mul(shared, Factor(1, 1000000));
    UPoly a = Mul(shared, Factor(static_cast<int>(random() % 4), 1000));
    UPoly b = random() % 3 == 0 ? a : Mul(shared, Factor(static_cast<int>(random() % 4), 1000));
    a = Mul(a, InS(ring, {static_cast<long>(random() % 200) - 100}));
    b = Mul(b, InS(ring, {static_cast<long>(random() % 200) - 100}));
    if (IsZero(a) || IsZero(b)) continue;
    UPoly reference(ring);
    fmpz_poly_gcd(reference.get(), a.get(), b.get());
    EXPECT_TRUE(Equal(Gcd(a, b), reference)) << Matlab(a) << " | " << Matlab(b);
    UPoly x = a, y = b;
    RemoveGcd(x, y);
    EXPECT_TRUE(Equal(Mul(x, reference), a) && Equal(Mul(y, reference), b))
        << Matlab(a) << " | " << Matlab(b);
  }
}

TEST(Polynomials, TextOfAPolynomialInS) {
  const URing ring({"s"});
  // Numbers of hundreds of digits ending in zeros, with as many factors 2 as 10, a few more, and
  // too many more for the zeros to be split off.
  const std::string zeros(300, '0');
  const std::string e300 = "1" + zeros, odd = "-3" + zeros + "7", eights = "8" + zeros,
                    many = "1048576" + zeros, small = "-52" + zeros;
  const struct {
    UPoly poly;
    std::string text;
  } rows[] = {
      {UPoly(ring), "0"},
      {InS(ring, {-12}), "-12"},
      {InS(ring, {1}), "1"},
      {InS(ring, {0, 1}), "s"},
      {InS(ring, {-1, 3, -1}), "-s^2 + 3*s - 1"},
      {InS(ring, {1, 0, -20, 1}), "s^3 - 20*s^2 + 1"},
      {InS(ring, {"-1", "-123456789012345678901234567890"}),
       "-123456789012345678901234567890*s - 1"},
      {InS(ring, {e300, odd, eights, many, small}),
       small + "*s^4 + " + many + "*s^3 + " + eights + "*s^2 - " + odd.substr(1) + "*s + " + e300},
  };
  for (const auto& row : rows) EXPECT_EQ(Matlab(row.poly), row.text);
}

}  // namespace
}  // namespace kes
