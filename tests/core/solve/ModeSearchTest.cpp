// The search for the diode and transistor modes that a numeric DC solution bears out.
#include "solve/ModeSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "analysis/ExtractEquations.h"
#include "solve/ExactSolution.h"

#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"
#include "model/clsPart.h"

namespace kes {
namespace {

// Q1 conducts in its active region (IB = 43 uA, VCE = 5.7 V) and D1 forward; drawn with both in
// cutoff. Of the six combinations only that one holds.
constexpr const char* kStage =
    "s\nV1 in 0 5\nR1 in b 100k\nQ1 c b 0 qn mode=cutoff\nR2 vcc c 1k\nV2 vcc 0 10\n"
    "R3 vcc d 1k\nD1 d 0 dm mode=cutoff\n.model qn NPN\n.model dm D\n.end\n";

// Turns a load error into an exception carrying its message, which GoogleTest reports as a failure
// of the calling test. The caller must keep the returned object while it uses a reference to the
// circuit inside.
LoadedCircuit Load(const std::string& netlist) {
  auto loaded = LoadCircuitFromText("test.cir", netlist, LoadPurpose::AnalysisOnly);
  if (auto* error = std::get_if<std::string>(&loaded)) throw std::runtime_error(*error);
  return std::move(std::get<LoadedCircuit>(loaded));
}

TEST(ModeSearch, FindsTheOneConsistentCombinationAndLeavesTheCircuitAlone) {
  const LoadedCircuit loaded = Load(kStage);
  const Circuit& c = *loaded.circuit;
  // Symbolic S-domain choices are replaced: the search solves numeric DC.
  const AnalysisInput input{c.Parts, c.Nodes, AnalysisMode::SDomain, false, nullptr};
  // Carries the latest progress value between callbacks, so each report can be checked not to fall
  // below the one before; after the search it must have ended at 1.
  double last = 0;
  ModeSearchOptions options;
  options.progress = [&](double done) {
    EXPECT_GE(done, last);
    last = done;
  };
  const ModeSearchResult found = FindConsistentModes(input, options);
  // Three modes for Q1 times two for D1 make 6.
  EXPECT_EQ(found.tried, 6u);
  EXPECT_FALSE(found.truncated || found.cancelled);
  EXPECT_DOUBLE_EQ(last, 1.0);
  ASSERT_EQ(found.consistent.size(), 1u);
  // Q1 comes before D1, as in the netlist.
  const ModeAssignment expected{{{"Q1", "active"}, {"D1", "active"}}};
  EXPECT_EQ(found.consistent[0], expected);
  // Both parts were drawn in cutoff and the search settled on active, so a mode written back to
  // the caller's parts would show here.
  EXPECT_EQ(c.Parts.Item("Q1").Values.ValueOf("Mode"), "cutoff");
  EXPECT_EQ(c.Parts.Item("D1").Values.ValueOf("Mode"), "cutoff");
}

TEST(ModeSearch, TheDrawnExamplesModesAreFoundWhereTheyHold) {
  // The copy the search solves must be the drawn circuit: wires, junction dots and values.
  int held = 0;
  for (const char* name : {"npn.kcir", "diode.kcir", "amplifier.cir"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::filesystem::path(KES_SOURCE_DIR) / "examples" / name);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto loaded = LoadCircuitFromText(name, text, LoadPurpose::AnalysisOnly);
    ASSERT_TRUE(std::holds_alternative<LoadedCircuit>(loaded));
    const Circuit& c = *std::get<LoadedCircuit>(loaded).circuit;
    const AnalysisInput input{c.Parts, c.Nodes, AnalysisMode::DC, true, nullptr};
    AnalysisOptions analysis;
    analysis.writeScript = false;
    analysis.keepParsed = true;
    const ExactSolution drawn = SolveExactly(input, ExtractEquations(input, analysis));
    // Without any check, holds would stay true and modes empty, and the comparison below would say
    // nothing about the example.
    ASSERT_FALSE(drawn.modeChecks.empty());
    ModeAssignment modes;
    bool holds = true;
    for (const ModeCheck& check : drawn.modeChecks) {
      modes.modes.emplace_back(check.part, check.mode);
      // One failing part is enough to rule out the whole drawn combination.
      holds = holds && check.holds;
    }
    const ModeSearchResult found = FindConsistentModes(input);
    const bool listed = std::find(found.consistent.begin(), found.consistent.end(), modes) !=
                        found.consistent.end();
    // Tested in both directions: a drawn combination that holds must be listed, and one that fails
    // must not be.
    EXPECT_EQ(listed, holds);
    held += holds;
  }
  // If no drawn combination held, a search that found nothing would pass every comparison above.
  EXPECT_GT(held, 0);
}

TEST(ModeSearch, StopsAtItsBoundAndOnCancel) {
  const LoadedCircuit loaded = Load(kStage);
  const Circuit& c = *loaded.circuit;
  const AnalysisInput input{c.Parts, c.Nodes, AnalysisMode::DC, true, nullptr};
  ModeSearchOptions bounded;
  // Two is below the six combinations of kStage, so the search has to end early and report it.
  bounded.maxCombinations = 2;
  const ModeSearchResult partial = FindConsistentModes(input, bounded);
  EXPECT_EQ(partial.tried, 2u);
  EXPECT_TRUE(partial.truncated);

  std::atomic<bool> cancel = false;
  ModeSearchOptions stopped;
  stopped.cancel = &cancel;
  // Raises the flag from inside the search at its first report; one combination tried out of six
  // shows that the flag is heeded before the second.
  stopped.progress = [&](double) { cancel = true; };
  const ModeSearchResult cancelled = FindConsistentModes(input, stopped);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_EQ(cancelled.tried, 1u);
  // Cancelling and reaching the bound are reported apart.
  EXPECT_FALSE(cancelled.truncated);
}

}  // namespace
}  // namespace kes
