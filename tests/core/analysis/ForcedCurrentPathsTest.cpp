/*
 * Checks that the analysis refuses circuits in which a forced current, from a current source or an
 * active collector, has no path to flow through. One table drives a single parameterized test,
 * which runs each netlist on its own bench and compares the message, or expects a plain completion
 * where the row's text is empty. The accepted rows show what counts as a path, such as an active
 * diode or a saturated collector.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetlistBench.h"
#include "support/RowName.h"

namespace kes {
namespace {

using PathRow = test::RefusalRow;

std::string SourceOpen(const std::string& part) {
  return part + ": <CurrentSourceOpen_MsgBox_Prompt>";
}
// Used when the part named is a transistor rather than a source; both prompts share the title
// below.
std::string CollectorOpen(const std::string& part) {
  return part + ": <CollectorCurrentOpen_MsgBox_Prompt>";
}
const char* kImpasse = "<MathImpasse_MsgBox_title>";

// The base of the NPN transistor Q1 fed from VIN through RB: active unless told otherwise.
const char* kBiased = "VIN in 0 5\nRB in b 100k\n";

// Netlist order matters. I1 and Q1 on the same collector give the source's message when I1 comes
// first and the collector's when Q1 does; of two facing collectors the first, Q1, is named. Keep
// the order of the lines when editing a row.
std::vector<PathRow> Rows() {
  const std::string biased = kBiased;
  return {
      {"a current source into a cut-off diode", 1, "I1 0 a 1m\nD1 a 0 DM mode=cutoff\n",
       SourceOpen("I1"), kImpasse},
      {"a current source into a cut-off collector", 1,
       "I1 0 c 1m\nRB b 0 1k\nQ1 c b 0 N mode=cutoff\n", SourceOpen("I1"), kImpasse},
      {"a current source into a cut-off base", 1, "I1 0 b 1m\nRC c 0 1k\nQ1 c b 0 N mode=cutoff\n",
       SourceOpen("I1"), kImpasse},
      {"a current source into an active collector", 1, "I1 0 c 1m\n" + biased + "Q1 c b 0 N\n",
       SourceOpen("I1"), kImpasse},
      {"an active collector into a current source", 1, biased + "Q1 c b 0 N\nI1 0 c 1m\n",
       CollectorOpen("Q1"), kImpasse},
      {"an active collector into a DC capacitor", 1, biased + "C1 c 0 1u\nQ1 c b 0 N\n",
       CollectorOpen("Q1"), kImpasse},
      {"an active collector into a cut-off diode", 1,
       biased + "D1 c 0 DM mode=cutoff\nQ1 c b 0 N\n", CollectorOpen("Q1"), kImpasse},
      {"two active collectors facing each other", 1,
       "VCC vcc 0 5\nRB1 vcc b1 100k\nRB2 b2 0 100k\nQ1 c b1 0 N\nQ2 c b2 vcc P\n",
       CollectorOpen("Q1"), kImpasse},
      {"a current source into an active base", 1,
       "I1 0 b 10u\nVCC vcc 0 5\nRC vcc c 1k\nQ1 c b 0 N\n", "", ""},
      {"a current source into a saturated collector", 1,
       "I1 0 c 1m\n" + biased + "Q1 c b 0 N mode=saturated\n", "", ""},
      {"a collector whose only path is its own base", 1, "I1 0 b 10u\nRF c b 100k\nQ1 c b 0 N\n",
       "", ""},
      {"a current source into an active diode", 1, "I1 0 a 1m\nD1 a 0 DM\n", "", ""},
      {"a current source into an inductor in the S domain", 0, "I1 0 a 1m\nL1 a 0 1m\n", "", ""},
      // Every part's own check comes first: the sources after I1 keep their refusal.
      {"a later shorted source keeps its refusal", 1,
       "I1 0 a 1m\nD1 a 0 DM mode=cutoff\nVX x 0 1\nVY x 0 1\n",
       "VX<VoltageSourceShorted_MsgBox_Prompt>", kImpasse},
  };
}

class ForcedCurrentPaths : public ::testing::TestWithParam<PathRow> {};

// A refused row must also leave no code or equations and show exactly one box; an accepted row
// must give no warning either.
TEST_P(ForcedCurrentPaths, AreRefusedWhenTheCurrentHasNowhereToGo) {
  EXPECT_TRUE(test::RunsAsTheRowSays(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Circuits, ForcedCurrentPaths, ::testing::ValuesIn(Rows()),
                         test::RowName{});

}  // namespace
}  // namespace kes
