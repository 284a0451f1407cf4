/*
 * Checks the signs of imported sources, controlled sources, diodes and transistors by solving
 * whole circuits and comparing one voltage or current of each with a known figure. A netlist is
 * loaded, its DC equations are extracted as text, and their coefficients are found by evaluating
 * them at chosen points. The linear system is then solved and the results are filed under the net
 * names of the netlist, where the table's rows look them up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "analysis/ExpressionEvaluator.h"
#include "analysis/ExtractEquations.h"
#include "app/Session.h"
#include "fileformat/CircuitSource.h"
#include "support/RowName.h"

namespace kes {
namespace {

// The node voltages of an imported netlist: its numeric DC equations are affine in the
// unknowns, so their coefficients are read off by evaluation and the system solved directly.
std::map<std::string, double> SolveDc(const std::string& netlist) {
  auto loaded = LoadCircuitFromText("t.cir", netlist);
  // The helper returns a value, so it cannot use ASSERT; it throws on failure, and the test
  // framework reports the exception as a failed test.
  if (auto* e = std::get_if<std::string>(&loaded)) throw std::runtime_error(*e);
  LoadedCircuit& c = std::get<LoadedCircuit>(loaded);
  AnalysisResult r = ExtractEquations(
      AnalysisInput{c.circuit->Parts, c.circuit->Nodes, AnalysisMode::DC, true, nullptr});
  if (r.stopped) throw std::runtime_error(r.stopMessage.text);
  size_t n = r.equations.size();
  std::vector<std::string> unknowns;
  // The position of an unknown here is its column in the matrix and its index in x. There is one
  // unknown for each equation, so the system is square.
  for (const auto& e : r.equations) unknowns.push_back(e.unknown);
  std::vector<double> x(n, 0.0);
  // Evaluates left minus right at the current x, which is captured by reference: callers set x
  // first and then call. The brackets keep a leading minus or a sum on the right side whole.
  auto residual = [&](const std::string& equation) {
    size_t eq = equation.find(" = ");
    std::string text = "(" + equation.substr(0, eq) + ") - (" + equation.substr(eq + 3) + ")";
    auto value = EvaluateExpression(text, [&](std::string_view name) -> std::optional<Complex> {
      for (size_t k = 0; k < n; ++k)
        if (unknowns[k] == name) return Complex(x[k], 0);
      return std::nullopt;
    });
    if (!value.ok) throw std::runtime_error(equation + ": " + value.error);
    return value.value.real();
  };
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1));
  for (size_t i = 0; i < n; ++i) {
    std::fill(x.begin(), x.end(), 0.0);
    double f0 = residual(r.equations[i].equation);
    // With all unknowns at 0 only the constant is left, and it moves to the right side with its
    // sign turned. For 2*x = 6 the residual at 0 is -6, so the right side is 6.
    a[i][n] = -f0;
    for (size_t j = 0; j < n; ++j) {
      std::fill(x.begin(), x.end(), 0.0);
      // One unknown at 1 and the rest at 0 gives its coefficient plus the constant. In the same
      // example -4 - (-6) = 2, and 6 / 2 gives x = 3.
      x[j] = 1;
      a[i][j] = residual(r.equations[i].equation) - f0;
    }
  }
  // Clears each column above and below its pivot, so only the diagonal is left and no back
  // substitution is needed.
  for (size_t col = 0; col < n; ++col) {
    size_t pivot = col;
    // Searches from the current row down only, as the rows above already hold the pivots of
    // earlier columns.
    for (size_t row = col; row < n; ++row)
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    std::swap(a[col], a[pivot]);
    if (std::fabs(a[col][col]) < 1e-15) throw std::runtime_error("singular equations");
    for (size_t row = 0; row < n; ++row) {
      if (row == col) continue;
      double factor = a[row][col] / a[col][col];
      for (size_t k = col; k <= n; ++k) a[row][k] -= factor * a[col][k];
    }
  }
  std::map<std::string, double> byNode;
  for (size_t k = 0; k < n; ++k) byNode[unknowns[k]] = a[k][n] / a[k][k];
  std::map<std::string, double> byNet;
  // A net whose node is not among the unknowns reads 0, as the ground does.
  for (const auto& [net, node] : c.import->nodeNames)
    byNet[net] = byNode.count(node) ? byNode[node] : 0.0;
  // Base currents belong to no net, so they are added under the unknown's own name for rows such
  // as IB_Q1.
  for (const auto& [name, value] : byNode)
    if (name.rfind("IB_", 0) == 0) byNet[name] = value;
  return byNet;
}

struct SignCase {
  const char* name;
  const char* netlist;  // after the title line
  const char* net;
  // In amperes, not volts, where the row asks for a base current.
  double volts;
};

class SpiceSigns : public ::testing::TestWithParam<SignCase> {};

TEST_P(SpiceSigns, GiveTheNodeVoltagesSpiceGives) {
  auto v = SolveDc(std::string("title\n") + GetParam().netlist);
  // Without this check the lookup below would insert 0 for a missing net and compare that.
  ASSERT_TRUE(v.count(GetParam().net)) << GetParam().net;
  EXPECT_NEAR(v[GetParam().net], GetParam().volts, 1e-9) << GetParam().name;
}

// A current source drives its current through itself from the first net to the second, so "I1 0 a
// 2m" lifts a by 2 mA times 1k, to 2 V. In the npn rows the base current is (5 - 0.7) / 100k = 43
// uA; a collector at 5.7 V means 4.3 mA through 1k, a gain of 100 where no beta is given.
INSTANTIATE_TEST_SUITE_P(
    Table, SpiceSigns,
    ::testing::Values(
        SignCase{"divider", "V1 in 0 DC 5\nR1 in out 1k\nR2 out 0 1k\n", "out", 2.5},
        SignCase{"source upside down", "V1 0 in 5\nR1 in 0 1k\n", "in", -5},
        SignCase{"current into n-", "I1 0 a 2m\nR1 a 0 1k\n", "a", 2},
        SignCase{"current out of n+", "I1 a 0 2m\nR1 a 0 1k\n", "a", -2},
        SignCase{"current through a chain", "I1 0 a 1m\nR1 a b 1k\nR2 b 0 3k\n", "b", 3},
        SignCase{"vcvs", "V1 a 0 1\nR1 a 0 1k\nE1 b 0 a 0 10\nR2 b 0 1k\n", "b", 10},
        SignCase{"vcvs inverted control", "V1 a 0 1\nR1 a 0 1k\nE1 b 0 0 a 10\nR2 b 0 1k\n", "b",
                 -10},
        SignCase{"vccs", "V1 a 0 1\nR1 a 0 1k\nG1 0 b a 0 2m\nR2 b 0 1k\n", "b", 2},
        SignCase{"vccs from n+", "V1 a 0 1\nR1 a 0 1k\nG1 b 0 a 0 2m\nR2 b 0 1k\n", "b", -2},
        SignCase{"diode forward", "V1 a 0 5\nR1 a b 1k\nD1 b 0 dm\n.model dm d\n", "b", 0.7},
        SignCase{"diode knee", "V1 a 0 5\nR1 a b 1k\nD1 b 0 dm vk=0.6\n.model dm d\n", "b", 0.6},
        SignCase{"diode cut off",
                 "V1 a 0 5\nR1 a b 1k\nD1 b c dm mode=cutoff\nR2 c 0 1k\n"
                 ".model dm d\n",
                 "b", 5},
        SignCase{"npn collector",
                 "V1 in 0 5\nR1 in b 100k\nQ1 c b 0 qn\nR2 vcc c 1k\nV2 vcc 0 10\n"
                 ".model qn npn\n",
                 "c", 5.7},
        SignCase{"npn base current",
                 "V1 in 0 5\nR1 in b 100k\nQ1 c b 0 qn beta=50\nR2 vcc c 1k\nV2 vcc 0 10\n"
                 ".model qn npn\n",
                 "IB_Q1", 43e-6},
        SignCase{"pnp base", "V1 e 0 5\nQ1 c b e qp\nR1 b 0 100k\nR2 c 0 1k\n.model qp pnp\n", "b",
                 4.3},
        SignCase{"pnp collector", "V1 e 0 5\nQ1 c b e qp\nR1 b 0 100k\nR2 c 0 1k\n.model qp pnp\n",
                 "c", 4.3}),
    test::RowName{});

}  // namespace
}  // namespace kes
