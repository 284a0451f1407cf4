// The size of the expanded answer, known before the elimination.
#include "solve/SizeEstimate.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/ExtractEquations.h"
#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"
#include "solve/ExactSolution.h"

namespace kes {
namespace {

// For k = 1 this writes R1 from n0 to n1 and C1 from n1 to ground, so a ladder of n sections has n
// + 1 nodes, n0 being the source's. Its symbolic denominator grows like every second Fibonacci
// number: 2 terms for one section, 89 for five, 1597 for eight.
std::string Ladder(int sections) {
  std::string netlist = "ladder\nV1 n0 0 DC 1\n";
  for (int k = 1; k <= sections; ++k) {
    const std::string a = "n" + std::to_string(k - 1), b = "n" + std::to_string(k);
    netlist += "R" + std::to_string(k) + " " + a + " " + b + " 1k\nC" + std::to_string(k) + " " +
               b + " 0 1u\n";
  }
  return netlist + ".end\n";
}

// A 3 x 3 grid of nodes joined by resistors, fed at one corner, grounded at the other.
std::string Grid() {
  std::string netlist = "grid\nV1 g00 0 DC 1\nRG g22 0 1k\n";
  // One counter serves both directions, so the twelve grid resistors get distinct names, R0 to
  // R11.
  int r = 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const std::string here = "g" + std::to_string(i) + std::to_string(j);
      // Joining each node only to its right and lower neighbours lays every edge once.
      if (j < 2)
        netlist += "R" + std::to_string(r++) + " " + here + " g" + std::to_string(i) +
                   std::to_string(j + 1) + " 1k\n";
      if (i < 2)
        netlist += "R" + std::to_string(r++) + " " + here + " g" + std::to_string(i + 1) +
                   std::to_string(j) + " 1k\n";
    }
  }
  return netlist + ".end\n";
}

// The circuit is kept beside the results so that a test can still look up node names after
// solving.
struct Estimated {
  LoadedCircuit circuit;
  double estimate = 0;
  ExactSolution solution;
};

Estimated SolveWith(const std::string& netlist, AnalysisMode mode, bool numeric,
                    const SolveOptions& options = {}) {
  Estimated out;
  auto loaded = LoadCircuitFromText("test.cir", netlist, LoadPurpose::AnalysisOnly);
  // GoogleTest's ASSERT macros need a void function, so a netlist that fails to load throws and
  // fails the calling test.
  if (auto* error = std::get_if<std::string>(&loaded)) throw std::runtime_error(*error);
  out.circuit = std::move(std::get<LoadedCircuit>(loaded));
  const Circuit& c = *out.circuit.circuit;
  const AnalysisInput input{c.Parts, c.Nodes, mode, numeric, nullptr};
  AnalysisOptions analysis;
  analysis.writeScript = false;
  analysis.keepParsed = true;
  // The estimate takes only the input, before any equations are extracted or solved.
  out.estimate = EstimateDenominatorTerms(input);
  out.solution = SolveExactly(input, ExtractEquations(input, analysis), options);
  return out;
}

TEST(SizeEstimate, CountsTheDenominatorsTermsBeforeSolving) {
  struct Row {
    const char* name;
    std::string netlist;
    AnalysisMode mode;
    bool numeric;
    // 0 means no fixed figure: the row then only checks the estimate against the solution.
    double terms;
  };
  // The bridge's 8 are the spanning trees once the source joins in to ground: 2*2 without R5, and
  // 2 + 2 with it. The numeric ladder's 7 are the coefficients of s^0 to s^6, since numbers
  // collapse each power into one term.
  const Row rows[] = {
      {"ladder 1", Ladder(1), AnalysisMode::SDomain, false, 2},
      {"ladder 5", Ladder(5), AnalysisMode::SDomain, false, 89},
      {"ladder 8", Ladder(8), AnalysisMode::SDomain, false, 1597},
      {"ladder 5 in DC: the capacitors open", Ladder(5), AnalysisMode::DC, false, 1},
      {"grid", Grid(), AnalysisMode::DC, false, 0},
      {"bridge",
       "br\nV1 in 0 DC 1\nR1 in a 1k\nR2 a 0 1k\nR3 in b 1k\nR4 b 0 1k\nR5 a b 1k\n.end\n",
       AnalysisMode::DC, false, 8},
      {"series rlc", "rlc\nV1 in 0 DC 1\nR1 in a 1k\nL1 a out 1m\nC1 out 0 1u\n.end\n",
       AnalysisMode::SDomain, false, 3},
      {"numeric ladder", Ladder(6), AnalysisMode::SDomain, true, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Estimated run = SolveWith(row.netlist, row.mode, row.numeric);
    ASSERT_FALSE(run.solution.refused) << run.solution.message.text;
    // Cancelled factors can shorten one unknown's denominator, so the longest is the one compared.
    std::size_t largest = 0;
    for (const SolvedUnknown& u : run.solution.solutions)
      largest = std::max(largest, u.denominatorTerms);
    EXPECT_EQ(run.estimate, static_cast<double>(largest));
    if (row.terms > 0) {
      EXPECT_EQ(run.estimate, row.terms);
    }
  }
}

TEST(SizeEstimate, AnswersPastTheLimitAreNotExpanded) {
  // Ten sections: 10,946 terms in the denominator, and a numerator for each of the 11 nodes.
  SolveOptions options;
  // The full answer needs 10946 * 12 = 131352 terms, above this limit; one numerator and the
  // denominator need about 21892, below it.
  options.termLimit = 100000;
  const Estimated refused = SolveWith(Ladder(10), AnalysisMode::SDomain, false, options);
  EXPECT_TRUE(refused.solution.tooLarge);
  // Too large is a separate outcome from refused: no solutions come back, but the estimate does.
  EXPECT_FALSE(refused.solution.refused);
  EXPECT_TRUE(refused.solution.solutions.empty());
  EXPECT_EQ(refused.solution.estimatedTerms, 10946.0 * 12);
  // One unknown, or numeric values, fit.
  for (const auto& [name, node] : refused.circuit.import->nodeNames)
    if (name == "n3") options.only = {node};
  const Estimated one = SolveWith(Ladder(10), AnalysisMode::SDomain, false, options);
  EXPECT_FALSE(one.solution.tooLarge);
  ASSERT_EQ(one.solution.solutions.size(), 1u);
  EXPECT_EQ(one.solution.solutions[0].denominatorTerms, 10946u);
  // The limit stays in force here; only the choice of a single node is dropped, so all 11 nodes
  // are solved.
  options.only.clear();
  EXPECT_EQ(SolveWith(Ladder(10), AnalysisMode::SDomain, true, options).solution.solutions.size(),
            11u);
}

}  // namespace
}  // namespace kes
