// What the equations of a circuit leave: no solution (the run is refused, naming the parts, and
// the nodes whose current law takes part, that contradict each other, and leaves nothing), or
// unknowns that they do not determine (every one of them is named).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <variant>

#include "app/Session.h"
#include "app/SessionAnalysis.h"
#include "fileformat/CircuitSource.h"
#include "support/RecordingMessages.h"

namespace kes {
namespace {

struct Case {
  const char* what;
  const char* netlist;
  int mode;
  bool numeric;
  const char* text;  // of the refusal or the warning
};

struct NetlistRun {
  explicit NetlistRun(const Case& c) {
    auto loaded = LoadCircuitFromText("t.cir", c.netlist, LoadPurpose::AnalysisOnly);
    if (auto* e = std::get_if<std::string>(&loaded)) throw std::runtime_error(*e);
    circuit = std::move(std::get<LoadedCircuit>(loaded));
    Session ctx(std::move(circuit.circuit));
    ctx.SetMessageService(&messages);
    ctx.SetTextSource(&texts);
    ctx.Mode = static_cast<AnalysisMode>(c.mode);
    ctx.Options.NumericResults = c.numeric;
    result = ExtractEquations(ctx);
  }
  LoadedCircuit circuit;
  test::RecordingMessages messages;
  test::FakeTexts texts;
  AnalysisResult result;
};

TEST(Contradiction, IsRefusedNamingWhatContradicts) {
  const Case cases[] = {
      // v0 = v2 - v1 and v2 = v0, while the source holds v1 at 1.
      {"two formula sources fixing each other's node", "t\nV1 c 0 1\nE1 a 0 b c 1\nE2 b 0 a 0 1\n",
       0, false, "<Contradiction_MsgBox_Prompt> E1, E2, VDC1"},
      {"the same in DC with numbers", "t\nV1 c 0 1\nE1 a 0 b c 1\nE2 b 0 a 0 1\n", 1, true,
       "<Contradiction_MsgBox_Prompt> E1, E2, VDC1"},
      // The controlled source cancels the resistor: the law of the node reads 0.001 = 0.
      {"a current law left with a constant", "t\nR1 a 0 1k\nG1 0 a a 0 1m\nI1 0 a 1m\n", 1, true,
       "<Contradiction_MsgBox_Prompt> <node> v0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NetlistRun run(c);
    const AnalysisResult& r = run.result;
    EXPECT_EQ(r.stopMessage.text, c.text);
    if (!r.stopped) {
      ADD_FAILURE() << "completed";
      continue;
    }
    EXPECT_EQ(r.stopMessage.promptKey, "Contradiction_MsgBox_Prompt");
    EXPECT_EQ(r.stopMessage.title, "<Incoherence_MsgBox_Title>");
    EXPECT_EQ(r.code, "");
    EXPECT_TRUE(r.equations.empty());
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_FALSE(r.copyEnabled);
    ASSERT_EQ(run.messages.shown.size(), 1u);
    EXPECT_EQ(run.messages.shown[0].text, c.text);
  }
}

TEST(Undetermined, TheWarningNamesEveryUnknownTheEquationsLeaveFree) {
  const Case cases[] = {
      {"a cut set of capacitors in DC around two nodes",
       "t\nV1 a 0 5\nR1 a 0 1k\nC1 a b 1u\nR2 b c 1k\nC2 c 0 1u\n", 1, false,
       "<Undetermined_MsgBox_Prompt> v2, v3"},
      {"a chain of resistors apart from the ground",
       "t\nV1 a 0 1\nR1 a 0 1k\nR2 b c 1k\nR3 c d 1k\n", 0, false,
       "<Undetermined_MsgBox_Prompt> v2, v3, v4"},
      {"two formula sources that only repeat each other",
       "t\nE1 a 0 b 0 1\nE2 b 0 a 0 1\nR1 a 0 1k\n", 1, true,
       "<Undetermined_MsgBox_Prompt> v0, v2"},
      // v3 follows the difference of the floating pair, which the source fixes.
      {"a node fixed by the difference of two free ones",
       "t\nV1 a b 1\nC1 a 0 1u\nC2 b 0 1u\nE1 c 0 a b 1\nR1 c 0 1k\n", 1, false,
       "<Undetermined_MsgBox_Prompt> v0, v1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NetlistRun run(c);
    ASSERT_FALSE(run.result.stopped) << run.result.stopMessage.text;
    ASSERT_EQ(run.result.warnings.size(), 1u);
    EXPECT_EQ(run.result.warnings[0].text, c.text);
    EXPECT_TRUE(run.result.copyEnabled);
  }
}

}  // namespace
}  // namespace kes
