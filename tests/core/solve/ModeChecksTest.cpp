// The check of every diode and transistor against its chosen mode after a numeric DC solution.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/ExtractEquations.h"
#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"
#include "solve/ExactSolution.h"
#include "solve/NgspiceRun.h"

namespace kes {
namespace {

struct Checked {
  LoadedCircuit circuit;
  ExactSolution solution;
};

Checked Solve(const std::string& netlist, bool numeric = true) {
  Checked out;
  auto loaded = LoadCircuitFromText("test.cir", netlist, LoadPurpose::AnalysisOnly);
  if (auto* error = std::get_if<std::string>(&loaded)) throw std::runtime_error(*error);
  out.circuit = std::move(std::get<LoadedCircuit>(loaded));
  const Circuit& c = *out.circuit.circuit;
  const AnalysisInput input{c.Parts, c.Nodes, AnalysisMode::DC, numeric, nullptr};
  AnalysisOptions options;
  options.writeScript = false;
  options.keepParsed = true;
  const AnalysisResult result = ExtractEquations(input, options);
  if (result.stopped) throw std::runtime_error(result.stopMessage.text);
  out.solution = SolveExactly(input, result);
  return out;
}

// A diode fed through 1k; a common-emitter NPN stage (base through 100k from IN, collector load
// RC from 10 V); the mirrored PNP stage with its emitter at 10 V and its load to ground.
std::string Diode(const char* volts, const char* mode) {
  return std::string("d\nV1 in 0 ") + volts + "\nR1 in a 1k\nD1 a 0 dm mode=" + mode +
         "\n.model dm D\n.end\n";
}
std::string Npn(const char* in, const char* rc, const char* mode) {
  return std::string("n\nV1 in 0 ") + in + "\nR1 in b 100k\nQ1 c b 0 qn mode=" + mode +
         "\nR2 vcc c " + rc + "\nV2 vcc 0 10\n.model qn NPN\n.end\n";
}
std::string Pnp(const char* in, const char* rc, const char* mode) {
  return std::string("p\nV1 in 0 ") + in + "\nR1 b in 100k\nQ1 c b vcc qp mode=" + mode +
         "\nR2 c 0 " + rc + "\nV2 vcc 0 10\n.model qp PNP\n.end\n";
}

struct ModeCase {
  const char* name;
  std::string netlist;
  ModeCheck expected;  // part, mode, holds, quantity, value, limit
};

TEST(ModeChecks, EveryModeOfEveryClassHoldingAndBroken) {
  const ModeCase cases[] = {
      {"diode active", Diode("5", "active"), {"D1", "active", true, "ID", 4.3e-3, 0}},
      {"diode active reversed", Diode("-5", "active"), {"D1", "active", false, "ID", -5.7e-3, 0}},
      {"diode cutoff", Diode("0.5", "cutoff"), {"D1", "cutoff", true, "VD", 0.5, 0.7}},
      {"diode cutoff above knee", Diode("5", "cutoff"), {"D1", "cutoff", false, "VD", 5, 0.7}},
      // IB = 4.3 V / 100k; VCE = 10 - RC * 100 * IB.
      {"npn active", Npn("5", "1k", "active"), {"Q1", "active", true, "IB", 43e-6, 0}},
      {"npn active, base current reversed",
       Npn("0", "1k", "active"),
       {"Q1", "active", false, "IB", -7e-6, 0}},
      {"npn active below saturation",
       Npn("5", "10k", "active"),
       {"Q1", "active", false, "VCE", -33, 0.2}},
      // Saturated: IC = 9.8 V / RC against beta * IB = 4.3 mA.
      {"npn saturated", Npn("5", "10k", "saturated"), {"Q1", "saturated", true, "IB", 43e-6, 0}},
      {"npn saturated, collector current too large",
       Npn("5", "1k", "saturated"),
       {"Q1", "saturated", false, "beta*IB-IC", -5.5e-3, 0}},
      {"npn saturated, base current reversed",
       Npn("0.5", "10k", "saturated"),
       {"Q1", "saturated", false, "IB", -2e-6, 0}},
      {"npn cutoff", Npn("0", "1k", "cutoff"), {"Q1", "cutoff", true, "VBE", 0, 0.7}},
      {"npn cutoff, junction on", Npn("5", "1k", "cutoff"), {"Q1", "cutoff", false, "VBE", 5, 0.7}},
      {"pnp active", Pnp("5", "1k", "active"), {"Q1", "active", true, "IB", 43e-6, 0}},
      {"pnp active, base current reversed",
       Pnp("10", "1k", "active"),
       {"Q1", "active", false, "IB", -7e-6, 0}},
      {"pnp active below saturation",
       Pnp("5", "10k", "active"),
       {"Q1", "active", false, "VEC", -33, 0.2}},
      {"pnp saturated", Pnp("5", "10k", "saturated"), {"Q1", "saturated", true, "IB", 43e-6, 0}},
      {"pnp saturated, collector current too large",
       Pnp("5", "1k", "saturated"),
       {"Q1", "saturated", false, "beta*IB-IC", -5.5e-3, 0}},
      {"pnp cutoff", Pnp("10", "1k", "cutoff"), {"Q1", "cutoff", true, "VEB", 0, 0.7}},
      {"pnp cutoff, junction on", Pnp("5", "1k", "cutoff"), {"Q1", "cutoff", false, "VEB", 5, 0.7}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Checked s = Solve(c.netlist);
    ASSERT_FALSE(s.solution.refused) << s.solution.message.text;
    ASSERT_EQ(s.solution.modeChecks.size(), 1u);
    const ModeCheck& got = s.solution.modeChecks[0];
    EXPECT_EQ(got.part, c.expected.part);
    EXPECT_EQ(got.mode, c.expected.mode);
    EXPECT_EQ(got.holds, c.expected.holds);
    EXPECT_EQ(got.quantity, c.expected.quantity);
    EXPECT_NEAR(got.value, c.expected.value, 1e-9 * (1 + std::abs(c.expected.value)));
    EXPECT_DOUBLE_EQ(got.limit, c.expected.limit);
  }
}

TEST(ModeChecks, CurrentsThroughChainsOfSourcesAndAtTheBorder) {
  // D1's current reaches it through V2 and L1 (shorted in DC): 4.3 mA either way round.
  const Checked chain = Solve(
      "c\nV1 in 0 5\nV2 in x 0\nL1 x y 1m\nD1 y a dm mode=active\nR1 a 0 1k\n.model dm D\n.end\n");
  ASSERT_EQ(chain.solution.modeChecks.size(), 1u);
  EXPECT_NEAR(chain.solution.modeChecks[0].value, 4.3e-3, 1e-12);
  // Exactly at the knee a diode carries nothing: both modes hold, though rounding may not give
  // the knee exactly.
  for (const char* mode : {"active", "cutoff"}) {
    const Checked border = Solve(std::string("b\nI1 0 a 0.7m\nR1 a 0 1k\nD1 a 0 dm mode=") + mode +
                                 " vk=0.7\n.model dm D\n.end\n");
    ASSERT_EQ(border.solution.modeChecks.size(), 1u) << mode;
    EXPECT_TRUE(border.solution.modeChecks[0].holds) << mode;
  }
  // Two parts, in the circuit's order; the S domain and symbolic values get none.
  const Checked two = Solve(
      "t\nV1 in 0 5\nR1 in a 1k\nD1 a 0 dm mode=active\nR2 in b 1k\nD2 b 0 dm mode=cutoff\n"
      ".model dm D\n.end\n");
  ASSERT_EQ(two.solution.modeChecks.size(), 2u);
  EXPECT_EQ(two.solution.modeChecks[0].part, "D1");
  EXPECT_FALSE(two.solution.modeChecks[1].holds);
  EXPECT_TRUE(Solve(Diode("5", "active"), false).solution.modeChecks.empty());
}

TEST(ModeChecks, DiodeAndSaturatedCurrentsAreNgspiceOperatingPoint) {
  if (!HaveNgspice()) GTEST_SKIP() << "ngspice is not installed (apt-get install ngspice)";
  // Exponential models whose junctions drop about 0.7 V at these currents: the currents that
  // the checks derive from the current law agree to the few millivolts of difference.
  const Checked diode = Solve(Diode("5", "active"));
  const auto spiceDiode = RunNgspice(
      "d\nV1 in 0 5\nR1 in a 1k\nVM a m 0\nD1 m 0 dm\n.model dm D(IS=7.6e-15)\n.end\n", "op");
  ASSERT_TRUE(spiceDiode.count("vm#branch"));
  EXPECT_NEAR(diode.solution.modeChecks.at(0).value, spiceDiode.at("vm#branch").real(), 2e-5);

  const Checked saturated = Solve(Npn("5", "10k", "saturated"));
  const auto spice = RunNgspice(
      "n\nV1 in 0 5\nR1 in bm 100k\nVB bm b 0\nQ1 cm b 0 qn\nVC c cm 0\nR2 vcc c 10k\n"
      "V2 vcc 0 10\n.model qn NPN(BF=100 IS=1e-14)\n.end\n",
      "op");
  ASSERT_TRUE(spice.count("vb#branch") && spice.count("vc#branch"));
  const double ib = spice.at("vb#branch").real(), ic = spice.at("vc#branch").real();
  EXPECT_NEAR(saturated.solution.modeChecks.at(0).value, ib, 0.03 * ib);
  EXPECT_TRUE(saturated.solution.modeChecks.at(0).holds);
  EXPECT_GT(100 * ib - ic, 0);  // ngspice's transistor is saturated as well
}

}  // namespace
}  // namespace kes
