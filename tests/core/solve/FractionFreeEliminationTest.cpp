// The exact solution of linear rows in s: every value a reduced fraction with a positive leading
// coefficient below, equal to the solution of the rows at points in s found by plain rational
// elimination. Uniform chains make the values' denominators share factors again and again (their
// polynomials are of the Chebyshev kind), which the back substitution finds once and reuses.
#include "solve/FractionFreeElimination.h"

#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace kes {
namespace {

UPoly InS(const URing& ring, std::initializer_list<long> coefficients) {
  UPoly p(ring);
  slong k = 0;
  for (long c : coefficients) fmpz_poly_set_coeff_si(p.get(), k++, c);
  return p;
}

using Rows = std::vector<LinearRow<UPoly>>;

// Node equations of a chain of `sections` equal sections (conductance g along, capacitance c to
// ground), on unknowns first .. first + sections, the first node held at 1/s.
void AddChain(const URing& ring, Rows& rows, std::size_t first, int sections, long g, long c) {
  rows.push_back({{{first, InS(ring, {0, 1})}}, InS(ring, {-1})});
  for (int k = 1; k <= sections; ++k) {
    const std::size_t u = first + static_cast<std::size_t>(k);
    LinearRow<UPoly> row{{}, UPoly(ring)};
    row.terms.emplace_back(u - 1, InS(ring, {-g}));
    row.terms.emplace_back(u, InS(ring, {k < sections ? 2 * g : g, c}));
    if (k < sections) row.terms.emplace_back(u + 1, InS(ring, {-g}));
    rows.push_back(std::move(row));
  }
}

// The rows at s = x, solved by rational elimination, against each value at x.
void ExpectValuesAt(const Rows& rows, const EliminationOutcome<UPoly>& outcome, long x) {
  const slong n = static_cast<slong>(outcome.values.size());
  fmpq_mat_t a, b, solution;
  fmpq_mat_init(a, n, n);
  fmpq_mat_init(b, n, 1);
  fmpq_mat_init(solution, n, 1);
  fmpz_t at, value;
  fmpz_init(at);
  fmpz_init(value);
  fmpz_set_si(at, x);
  for (slong r = 0; r < n; ++r) {
    for (const auto& [u, entry] : rows[static_cast<std::size_t>(r)].terms) {
      fmpz_poly_evaluate_fmpz(value, entry.get(), at);
      fmpz_set(fmpq_numref(fmpq_mat_entry(a, r, static_cast<slong>(u))), value);
    }
    fmpz_poly_evaluate_fmpz(value, rows[static_cast<std::size_t>(r)].constant.get(), at);
    fmpz_neg(value, value);
    fmpz_set(fmpq_numref(fmpq_mat_entry(b, r, 0)), value);
  }
  ASSERT_TRUE(fmpq_mat_solve_fraction_free(solution, a, b));
  fmpq_t got;
  fmpq_init(got);
  fmpz_t bottom;
  fmpz_init(bottom);
  for (slong u = 0; u < n; ++u) {
    const auto& fraction = outcome.values[static_cast<std::size_t>(u)];
    ASSERT_TRUE(fraction.has_value()) << "unknown " << u;
    fmpz_poly_evaluate_fmpz(value, fraction->numerator.get(), at);
    fmpz_poly_evaluate_fmpz(bottom, fraction->Denominator().get(), at);
    fmpq_set_fmpz_frac(got, value, bottom);
    EXPECT_TRUE(fmpq_equal(got, fmpq_mat_entry(solution, u, 0))) << "unknown " << u << " at " << x;
  }
  fmpz_clear(bottom);
  fmpq_clear(got);
  fmpz_clear(value);
  fmpz_clear(at);
  fmpq_mat_clear(solution);
  fmpq_mat_clear(b);
  fmpq_mat_clear(a);
}

void ExpectReduced(const EliminationOutcome<UPoly>& outcome) {
  for (std::size_t u = 0; u < outcome.values.size(); ++u) {
    const auto& fraction = outcome.values[u];
    ASSERT_TRUE(fraction.has_value()) << "unknown " << u;
    const UPoly denominator = fraction->Denominator();
    EXPECT_GT(Lead(denominator), 0) << "unknown " << u;
    UPoly g(denominator.Ring());
    fmpz_poly_gcd(g.get(), fraction->numerator.get(), denominator.get());
    EXPECT_TRUE(IsOne(g) || IsZero(fraction->numerator)) << "unknown " << u << ": " << Matlab(g);
  }
}

struct ChainCase {
  const char* name;
  std::vector<int> sections;  // one chain each, on consecutive unknowns
  bool joined;                // one more unknown, the sum of every chain's last node
};

TEST(FractionFreeElimination, ValuesOfChainsAreReducedAndAgreeWithRationalElimination) {
  const URing ring({"s"});
  const UPoly one = InS(ring, {1});
  const ChainCase cases[] = {
      {"a short chain", {3}, false},
      {"a chain whose values share factors with their denominator", {40}, false},
      {"two chains whose values have different denominators, then their sum", {12, 17}, true},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rows rows;
    std::vector<std::size_t> lasts;
    std::size_t next = 0;
    long g = 3;
    for (int sections : c.sections) {
      AddChain(ring, rows, next, sections, g++, 2);
      next += static_cast<std::size_t>(sections) + 1;
      lasts.push_back(next - 1);
    }
    if (c.joined) {
      LinearRow<UPoly> sum{{}, UPoly(ring)};
      for (std::size_t last : lasts) sum.terms.emplace_back(last, InS(ring, {-1}));
      sum.terms.emplace_back(next++, InS(ring, {1}));
      rows.push_back(std::move(sum));
    }
    const EliminationOutcome<UPoly> outcome = SolveRows(rows, next, one);
    ASSERT_FALSE(outcome.contradiction);
    ExpectReduced(outcome);
    for (long x : {2, -5, 11}) ExpectValuesAt(rows, outcome, x);
  }
}

}  // namespace
}  // namespace kes
