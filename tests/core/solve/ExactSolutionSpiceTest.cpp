// Exact solutions against the reference simulator: numeric DC values against ngspice's operating
// point, and S-domain values at a few frequencies against its AC analysis, on the example
// netlists and on generated ones. Skipped where ngspice is not installed.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

#include "analysis/ExtractEquations.h"
#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"
#include "solve/ExactSolution.h"
#include "solve/NgspiceRun.h"

namespace kes {
namespace {

namespace fs = std::filesystem;

struct Solved {
  LoadedCircuit circuit;
  ExactSolution solution;
  std::vector<std::string> warnings;

  // The value of an unknown with s bound, in doubles.
  std::optional<Complex> Value(const std::string& unknown, Complex s) const {
    for (const SolvedUnknown& u : solution.solutions) {
      if (u.unknown != unknown) continue;
      const EvaluationOutcome out =
          EvaluateExpression(u.expression, [&](std::string_view name) -> std::optional<Complex> {
            if (name == "s") return s;
            return std::nullopt;
          });
      if (out.ok) return out.value;
    }
    return std::nullopt;
  }
};

Solved Solve(const std::string& netlist, AnalysisMode mode) {
  Solved out;
  auto loaded = LoadCircuitFromText("test.cir", netlist, LoadPurpose::AnalysisOnly);
  if (auto* error = std::get_if<std::string>(&loaded)) throw std::runtime_error(*error);
  out.circuit = std::move(std::get<LoadedCircuit>(loaded));
  const Circuit& c = *out.circuit.circuit;
  const AnalysisInput input{c.Parts, c.Nodes, mode, true, nullptr};
  AnalysisOptions options;
  options.writeScript = false;
  options.keepParsed = true;
  const AnalysisResult result = ExtractEquations(input, options);
  out.solution = SolveExactly(input, result);
  if (result.stopped) out.solution.message = result.stopMessage;
  return out;
}

bool Near(Complex a, Complex b) {
  // ngspice prints six significant digits for negative numbers, seven for the others.
  return std::abs(a - b) <= 1e-5 * std::max(std::abs(a), std::abs(b)) + 1e-12;
}

// Compares every net of the netlist that became a node; ngspice names nets in lower case.
void ExpectNets(const Solved& ours, const std::map<std::string, Complex>& spice, Complex s,
                Complex scale, const std::string& what) {
  ASSERT_FALSE(ours.solution.refused) << what << ": " << ours.solution.message.text;
  ASSERT_FALSE(spice.empty()) << what << ": ngspice gave nothing";
  std::size_t compared = 0;
  for (const auto& [net, node] : ours.circuit.import->nodeNames) {
    std::string lower = net;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const auto it = spice.find(lower);
    if (it == spice.end()) continue;
    const std::optional<Complex> value = ours.Value(node, s);
    ASSERT_TRUE(value) << what << ": no value for " << node;
    EXPECT_TRUE(Near(*value * scale, it->second))
        << what << ": v(" << net << ") = " << *value * scale << ", ngspice " << it->second;
    ++compared;
  }
  EXPECT_GT(compared, 0u) << what;
}

// A random linear network: a chain of resistors from the source through every node (so that all
// are connected), more resistors between random nodes, a current source, a voltage-controlled
// current source and a voltage-controlled voltage source, and a capacitor and an inductor
// (open and shorted in DC).
std::string GeneratedNetlist(unsigned seed) {
  std::mt19937 random(seed);
  const int nodes = 3 + static_cast<int>(random() % 4);
  auto node = [&](int k) { return k == 0 ? std::string("0") : "n" + std::to_string(k); };
  auto pick = [&] { return static_cast<int>(random() % static_cast<unsigned>(nodes + 1)); };
  const char* values[] = {"100", "470", "1k", "2.2k", "4.7k", "10k", "33"};
  auto value = [&] { return values[random() % std::size(values)]; };
  std::ostringstream n;
  n << "generated " << seed << "\nV1 n1 0 DC " << 1 + random() % 9 << " AC 1\n";
  int r = 1;
  for (int k = 1; k < nodes; ++k)
    n << "R" << r++ << " n" << k << " n" << k + 1 << " " << value() << "\n";
  n << "R" << r++ << " n" << nodes << " 0 " << value() << "\n";
  for (int extra = 0; extra < nodes; ++extra) {
    const int a = pick(), b = pick();
    if (a != b) n << "R" << r++ << " " << node(a) << " " << node(b) << " " << value() << "\n";
  }
  n << "I1 " << node(pick()) << " n" << 1 + random() % nodes << " 1m\n";
  n << "G1 0 n" << 2 + random() % (nodes - 1) << " n1 0 0.5m\n";
  n << "RE n" << nodes + 1 << " 0 1k\nE1 n" << nodes + 1 << " 0 n" << nodes << " 0 2\n";
  n << "C1 n" << 2 + random() % (nodes - 1) << " 0 1u\n";
  n << "L1 n" << nodes << " n" << nodes + 2 << " 1m\nRL n" << nodes + 2 << " 0 220\n";
  n << ".end\n";
  return n.str();
}

std::vector<std::pair<std::string, std::string>> Netlists() {
  std::vector<std::pair<std::string, std::string>> all;
  const fs::path examples = fs::path(KES_SOURCE_DIR) / "examples";
  // impulse.cir's DIRAC sources are this program's own: ngspice does not read them.
  for (const char* name : {"divider.cir", "sources.cir"})
    all.emplace_back(name, Read(examples / name));
  for (unsigned seed = 1; seed <= 12; ++seed)
    all.emplace_back("generated " + std::to_string(seed), GeneratedNetlist(seed));
  return all;
}

TEST(ExactSolutionSpice, DcValuesAreNgspiceOperatingPoint) {
  if (!HaveNgspice()) GTEST_SKIP() << "ngspice is not installed (apt-get install ngspice)";
  for (const auto& [what, netlist] : Netlists())
    ExpectNets(Solve(netlist, AnalysisMode::DC), RunNgspice(netlist, "op"), 0, 1, what);
}

TEST(ExactSolutionSpice, ActiveTransistorIsNgspiceLinearModel) {
  if (!HaveNgspice()) GTEST_SKIP() << "ngspice is not installed (apt-get install ngspice)";
  // The active model, for ngspice: 0.7 V from base to emitter, beta times its current from
  // the collector.
  const std::string stage = Read(fs::path(KES_SOURCE_DIR) / "examples" / "amplifier.cir");
  const Solved ours = Solve(stage, AnalysisMode::DC);
  const auto spice = RunNgspice(
      "stage\nV1 in 0 5\nR1 in b 100k\nVBE b 0 0.7\nF1 c 0 VBE 100\nR2 vcc c 1kOhm\n"
      "V2 vcc 0 DC 10\n.end\n",
      "op");
  ExpectNets(ours, spice, 0, 1, "amplifier.cir");
  const std::optional<Complex> base = ours.Value("IB_Q1", 0);
  ASSERT_TRUE(base && spice.count("vbe#branch"));
  EXPECT_TRUE(Near(*base, spice.at("vbe#branch")));
}

TEST(ExactSolutionSpice, SDomainValuesAreNgspiceAcAnalysis) {
  if (!HaveNgspice()) GTEST_SKIP() << "ngspice is not installed (apt-get install ngspice)";
  // The source is a step, VDC/s: s * v(s) / VDC is the transfer function that AC 1 measures.
  // Only the generated netlists: their other sources carry no AC part, which the S domain
  // would count as steps, so they are left out of both sides.
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::string netlist = GeneratedNetlist(seed);
    std::istringstream lines(netlist);
    std::string line, linear;
    double volts = 0;
    while (std::getline(lines, line)) {
      if (line.starts_with("I1")) continue;
      if (line.starts_with("V1")) volts = std::stod(line.substr(line.find("DC") + 3));
      linear += line + "\n";
    }
    const Solved ours = Solve(linear, AnalysisMode::SDomain);
    for (double f : {10.0, 1e3, 1e5}) {
      const Complex s(0, 2 * std::numbers::pi * f);
      const auto spice =
          RunNgspice(linear, "ac lin 1 " + std::to_string(f) + " " + std::to_string(f));
      ExpectNets(ours, spice, s, s / volts,
                 "generated " + std::to_string(seed) + " at " + std::to_string(f) + " Hz");
    }
  }
}

}  // namespace
}  // namespace kes
