// The gcds of large multivariate polynomials, which images modulo a prime settle where they can.
#include "solve/Polynomials.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kes
