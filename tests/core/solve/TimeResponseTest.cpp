// v(t) from the partial fractions of numeric S-domain solutions.
#include "solve/TimeResponse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/ExtractEquations.h"
#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"
#include "solve/ExactSolution.h"
#include "solve/NgspiceRun.h"

namespace kes {
namespace {

// The time response of the node that the netlist's net became.
std::string Time(const std::string& netlist, const std::string& net, int digits) {
  auto loaded = LoadCircuitFromText("test.cir", netlist, LoadPurpose::AnalysisOnly);
  if (auto* error = std::get_if<std::string>(&loaded)) throw std::runtime_error(*error);
  const LoadedCircuit& circuit = std::get<LoadedCircuit>(loaded);
  const Circuit& c = *circuit.circuit;
  const AnalysisInput input{c.Parts, c.Nodes, AnalysisMode::SDomain, true, nullptr};
  AnalysisOptions analysis;
  analysis.writeScript = false;
  analysis.keepParsed = true;
  SolveOptions options;
  options.timeResponse = true;
  options.digits = digits;
  const ExactSolution solution = SolveExactly(input, ExtractEquations(input, analysis), options);
  std::string node = net;
  for (const auto& [name, key] : circuit.import->nodeNames)
    if (name == net) node = key;
  for (const SolvedUnknown& u : solution.solutions)
    if (u.unknown == node) return u.time;
  return "no solution for " + net;
}

double At(const std::string& time, double t) {
  const EvaluationOutcome out =
      EvaluateExpression(time, [&](std::string_view name) -> std::optional<Complex> {
        if (name == "t") return t;
        return std::nullopt;
      });
  EXPECT_TRUE(out.ok) << time << ": " << out.error;
  EXPECT_EQ(out.value.imag(), 0) << time;
  return out.value.real();
}

constexpr const char* kRc = "rc\nV1 in 0 DC 5\nR1 in out 1k\nC1 out 0 1u\n.end\n";
constexpr const char* kRlc = "rlc\nV1 in 0 DC 1\nR1 in a 100\nL1 a out 10m\nC1 out 0 1u\n.end\n";

struct TimeCase {
  const char* name;
  const char* netlist;
  const char* net;
  std::vector<std::pair<double, double>> values;  // t, v(t)
};

TEST(TimeResponse, AgreesWithSympyInverseTransform) {
  // SymPy's inverse_laplace_transform of the same values, evaluated to 17 digits once.
  const TimeCase cases[] = {
      {"rc step",
       kRc,
       "out",
       {{1e-4, 0.47581290982020213}, {1e-3, 3.1606027941427884}, {5e-3, 4.9663102650045727}}},
      // Underdamped: a pair of conjugate poles.
      {"rlc step, middle",
       kRlc,
       "a",
       {{5e-5, 0.62265479652509317}, {2e-4, 0.58072037033366815}, {1e-3, 0.99461451938394043}}},
      {"rlc step, capacitor",
       kRlc,
       "out",
       {{5e-5, 0.10440547345507940}, {2e-4, 0.84942563485411239}, {1e-3, 1.0021701167393262}}},
      // Critically damped: (s + 1)^2, a double pole.
      {"double pole",
       "crit\nV1 in 0 DC 1\nR1 in a 2\nL1 a out 1\nC1 out 0 1\n.end\n",
       "out",
       {{0.5, 0.090204010431049865}, {1, 0.26424111765711536}, {3, 0.80085172652854423}}},
      // The sine source's transform: the forced oscillation and the decay of the RC.
      {"sine into rc",
       "sine\nV1 in 0 SIN(0 1 50)\nR1 in out 1k\nC1 out 0 1u\n.end\n",
       "out",
       {{1e-3, 0.61914997397882668}, {4e-3, 0.53653107715615308}, {2e-2, 0.91016983577027536}}},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string time = Time(c.netlist, c.net, 15);
    for (const auto& [t, v] : c.values) EXPECT_NEAR(At(time, t), v, 1e-11) << time << " at " << t;
  }
}

TEST(TimeResponse, WrittenToTheDigitsAsked) {
  EXPECT_EQ(Time(kRc, "out", 6), "5 - 5*exp(-1000*t)");
  EXPECT_EQ(Time(kRc, "in", 6), "5");
  // An impulse source: its node is the impulse itself, the capacitor's the decay.
  const char* impulse = "imp\nV1 in 0 DIRAC(3)\nR1 in out 1k\nC1 out 0 1u\n.end\n";
  EXPECT_EQ(Time(impulse, "in", 6), "3*dirac(t)");
  EXPECT_EQ(Time(impulse, "out", 6), "3000*exp(-1000*t)");
  // Poles -5000 +- 8660.25i: one cosine and one sine term, to three digits.
  EXPECT_EQ(Time(kRlc, "out", 3),
            "1 - exp(-5e+03*t)*cos(8.66e+03*t) - 0.577*exp(-5e+03*t)*sin(8.66e+03*t)");
}

TEST(TimeResponse, RcStepIsNgspiceTransient) {
  if (!HaveNgspice()) GTEST_SKIP() << "ngspice is not installed (apt-get install ngspice)";
  // The capacitor starts empty (uic): the source is a step at t = 0, as in the S domain.
  const auto spice = RunNgspice(
      "rc\nV1 in 0 DC 5\nR1 in out 1k\nC1 out 0 1u ic=0\n.end\n",
      "tran 1u 5m uic\nmeas tran va find v(out) at=1e-4\nmeas tran vb find v(out) at=1e-3\n"
      "meas tran vc find v(out) at=4e-3");
  const std::string time = Time(kRc, "out", 10);
  for (const auto& [name, t] : {std::pair{"va", 1e-4}, {"vb", 1e-3}, {"vc", 4e-3}}) {
    ASSERT_TRUE(spice.count(name)) << name;
    // The transient's own time steps: a few parts in ten thousand.
    EXPECT_NEAR(At(time, t), spice.at(name).real(), 1e-3) << time << " at " << t;
  }
}

}  // namespace
}  // namespace kes
