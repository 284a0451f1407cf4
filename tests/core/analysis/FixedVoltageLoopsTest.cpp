/*
 * Checks that the analysis refuses circuits in which fixed voltages close a loop, and that a
 * saturated junction contributes its own fixed voltage. The first suite is table-driven: each row
 * carries a netlist, a mode and the expected message, and the shared bench loads it, runs it and
 * compares the outcome. The second test gathers the equations directly to compare their text, then
 * runs the same circuit to the end. Every row builds its own bench, so no state passes between
 * rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetlistBench.h"
#include "analysis/CircuitSearch.h"
#include "analysis/EquationGathering.h"
#include "support/RowName.h"

namespace kes {
namespace {

using test::NetlistBench;

using LoopRow = test::RefusalRow;

// The bench's texts echo their key in angle brackets, so Loop("Q1") gives "Q1:
// <FixedVoltageLoop_MsgBox_Prompt>". The match is exact, including the colon and space.
std::string Loop(const std::string& part) {
  return part + ": <FixedVoltageLoop_MsgBox_Prompt>";
}
const char* kIncoherence = "<Incoherence_MsgBox_Title>";

// The base of the transistor Q1 fed from VIN through RB.
const char* kBiased = "VIN in 0 5\nRB in b 10k\n";

// Mode 1 is DC and 0 the S domain. Rows with an empty text must complete without a refusal or
// warning; they mark the border of the check, for example inductors alone in a loop. The part
// named is not simply the last in the netlist: D1 is expected although L1 follows it, and in the
// junction row Q1 although Q2 follows it. Reordering the lines of a netlist may therefore change
// the expected text.
std::vector<LoopRow> Rows() {
  // A std::string is needed on one side of each +, since two string literals cannot be added.
  const std::string biased = kBiased;
  return {
      {"a source from collector to grounded emitter", 1,
       "VS c 0 5\n" + biased + "Q1 c b 0 N mode=saturated\n", Loop("Q1"), kIncoherence},
      {"an active diode across collector and emitter", 1,
       biased + "RC in c 1k\nD1 c 0 DM\nQ1 c b 0 N mode=saturated\n", Loop("Q1"), kIncoherence},
      {"a DC inductor across collector and emitter", 1,
       biased + "RC in c 1k\nL1 c 0 1m\nQ1 c b 0 N mode=saturated\n", Loop("Q1"), kIncoherence},
      {"two saturated collector-emitter voltages in parallel", 1,
       biased +
           "RB2 in b2 10k\nRC in c 1k\nQ1 c b 0 N mode=saturated\nQ2 c b2 0 N mode=saturated\n",
       Loop("Q2"), kIncoherence},
      {"a saturated base-emitter junction across a collector-emitter voltage", 1,
       biased + "RC in c 1k\nRX in x 1k\nQ1 c b 0 N mode=saturated\nQ2 x c 0 N mode=saturated\n",
       Loop("Q1"), kIncoherence},
      {"collector tied to emitter", 1, biased + "Q1 0 b 0 N mode=saturated\n", Loop("Q1"),
       kIncoherence},
      {"collector tied to base", 1, biased + "Q1 b b 0 N mode=saturated\n", Loop("Q1"),
       kIncoherence},
      {"a source from PNP emitter to grounded collector", 1,
       "VS e 0 5\nRB b 0 10k\nQ1 0 b e P mode=saturated\n", Loop("Q1"), kIncoherence},
      {"a source across two base-emitter junctions in series", 1,
       "VS x 0 2\nVCC vcc 0 5\nRC1 vcc c1 1k\nRC2 vcc c2 1k\nQ1 c1 x b N\nQ2 c2 b 0 N\n",
       Loop("Q2"), kIncoherence},
      {"a DC inductor across two base-emitter junctions in series", 1,
       "L1 x 0 1m\nVCC vcc 0 5\nRC1 vcc c1 1k\nRC2 vcc c2 1k\nQ1 c1 x b N\nQ2 c2 b 0 N\n",
       Loop("Q2"), kIncoherence},
      {"an active diode across a DC inductor", 1, "VIN in 0 5\nR1 in a 1k\nD1 a 0 DM\nL1 a 0 1m\n",
       Loop("D1"), kIncoherence},
      // The same diode in the S domain: an inductor has no fixed voltage there.
      {"an active diode across an inductor in the S domain", 0,
       "VIN in 0 5\nR1 in a 1k\nD1 a 0 DM\nL1 a 0 1m\n", "", ""},
      {"DC inductors alone in a loop", 1, "VIN in 0 5\nR1 in a 1k\nL1 a 0 1m\nL2 a 0 1m\n", "", ""},
      {"a saturated transistor fed through resistors", 1,
       biased + "RC in c 1k\nQ1 c b 0 N mode=saturated\n", "", ""},
      {"an active transistor with collector tied to emitter", 1, biased + "Q1 0 b 0 N\n", "", ""},
      {"a cut-off transistor with collector tied to base", 1, biased + "Q1 b b 0 N mode=cutoff\n",
       "", ""},
      // Every part's own check comes first: the sources after Q1 keep their refusal.
      {"a later shorted source keeps its refusal", 1,
       "VS c 0 5\nRB in b 10k\nQ1 c b 0 N mode=saturated\nVIN in 0 5\nVX in 0 5\n",
       "VIN<VoltageSourceShorted_MsgBox_Prompt>", "<MathImpasse_MsgBox_title>"},
  };
}

// Holds no state; it only gives the suite its name and its parameter type.
class FixedVoltageLoops : public ::testing::TestWithParam<LoopRow> {};

TEST_P(FixedVoltageLoops, AreRefusedNamingThePartThatClosesThem) {
  EXPECT_TRUE(test::RunsAsTheRowSays(GetParam()));
}

// ValuesIn copies the rows, so the temporary vector returned by Rows() need not outlive this
// statement.
INSTANTIATE_TEST_SUITE_P(Circuits, FixedVoltageLoops, ::testing::ValuesIn(Rows()), test::RowName{});

struct VbeRow {
  std::string name;
  // Only the transistor's line, ending in a newline because the bench appends its .model lines
  // straight after it.
  std::string netlist;
  std::vector<std::string> junction;  // the gathered equations after the two sources' own
};

// The saturated junction holds 0.7 whatever the part's "Vbe", where the "Vbe" equation stood;
// the active one keeps its "Vbe".
TEST(SaturatedJunction, HoldsTheFixedVoltageInPlaceOfVbe) {
  // The base is v2, the collector v3 and the emitter ground. Saturated rows expect 0.7 across the
  // junction twice, around the 0.2 between collector and emitter, although the part says 0.65. PNP
  // rows have the same numbers with the terms swapped: 0 - v2 instead of v2 - 0.
  const std::vector<VbeRow> rows = {
      {"saturated NPN, Vbe 0.65",
       "Q1 c b 0 N mode=saturated vbe=0.65\n",
       {"'v2 - 0 = 0.7';", "'v3 - 0 = 0.2';", "'v2 - 0 = 0.7';"}},
      {"saturated PNP, Vbe 0.65",
       "Q1 c b 0 P mode=saturated vbe=0.65\n",
       {"'0 - v2 = 0.7';", "'0 - v3 = 0.2';", "'0 - v2 = 0.7';"}},
      {"active NPN, Vbe 0.65", "Q1 c b 0 N vbe=0.65\n", {"'v2 - 0 = 0.65';"}},
  };
  for (const VbeRow& row : rows) {
    NetlistBench b(std::string(kBiased) + "RC in c 1k\n" + row.netlist);
    // Gathering directly does not go through Run, which would set the mode, so it is set here
    // before the input is taken.
    b.ctx().Mode = AnalysisMode::DC;
    const AnalysisInput input = AnalysisInputOf(b.ctx());
    CircuitSearch search(input);
    std::string code;
    const GatherOutcome g = GatherEquations(input, search, FindGroundNodes(search), code);
    ASSERT_FALSE(g.stopped) << row.name;
    // Keeps the range below inside the vector: three junction equations need at least four pending
    // ones. It must be an ASSERT, because continuing would read past the end.
    ASSERT_GE(g.PendingEquations.size(), 1 + row.junction.size()) << row.name;
    // Skips the first equation and compares only as many as the row lists, in order; later
    // equations are not looked at.
    EXPECT_EQ(std::vector<std::string>(g.PendingEquations.begin() + 1,
                                       g.PendingEquations.begin() + 1 +
                                           static_cast<std::ptrdiff_t>(row.junction.size())),
              row.junction)
        << row.name;
    // The whole DC run must also accept the circuit: the repeated 0.7 equation may cause neither a
    // refusal nor a warning.
    const AnalysisResult r = b.Run(1);
    EXPECT_FALSE(r.stopped) << row.name;
    EXPECT_TRUE(r.warnings.empty()) << row.name;
  }
}

}  // namespace
}  // namespace kes
