#include <gtest/gtest.h>

#include "AnalysisFixture.h"
#include "SolveCheck.h"

namespace kes {
namespace {

using test::AnalysisBench;
using test::Lines;

// Every unknown of the list has its own eq_ line and its own solve line in the script.
void ExpectOneEquationEach(const AnalysisResult& r, std::size_t unknowns) {
  ASSERT_EQ(r.equations.size(), unknowns);
  std::vector<std::string> texts;
  for (const auto& item : r.equations) texts.push_back(item.equation);
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end()) << "a shared equation";
  std::size_t eqLines = 0, solveLines = 0;
  for (const auto& line : Lines(r.code)) {
    if (line.rfind("eq_", 0) == 0 && line.find(" = '") != std::string::npos) ++eqLines;
    if (line.find(" = solve(eq_") != std::string::npos && line.rfind("eq_", 0) != 0) ++solveLines;
  }
  EXPECT_EQ(eqLines, unknowns);
  EXPECT_EQ(solveLines, unknowns);
}

void ExpectValues(const AnalysisResult& r, const std::map<std::string, double>& expected,
                  const std::map<std::string, Complex>& symbols = {}) {
  const test::ScriptSolution solution = test::SolveLikeTheScript(r.equations, symbols);
  ASSERT_TRUE(solution.solvable) << "fails at " << solution.failure;
  for (const auto& [name, value] : expected) {
    ASSERT_TRUE(solution.values.count(name)) << name;
    EXPECT_NEAR(solution.values.at(name).real(), value, 1e-9) << name;
    EXPECT_NEAR(solution.values.at(name).imag(), 0, 1e-9) << name;
  }
}

// Example A: V1 a b DC 1, V2 a 0 DC 2, R1 b c 1k, R2 c 0 1k, drawn in this order.
struct ExampleA : AnalysisBench {
  ExampleA() {
    clsPart& v1 = Add("VDC");
    clsPart& v2 = Add("VDC");
    clsPart& r1 = Add("R");
    clsPart& r2 = Add("R");
    clsPart& g = Add("GND");
    SetValue(v2, "voltage", "2");
    Net({&Pin(v1, "+"), &Pin(v2, "+")});
    Net({&Pin(v1, "-"), &Pin(r1, "-")});
    Net({&Pin(r1, "+"), &Pin(r2, "-")});
    Net({&Pin(v2, "-"), &Pin(r2, "+"), &Pin(g, "G")});
  }
};

TEST(EveryUnknownSolvable, ExampleAGivesTheSecondSourceToTheLastNode) {
  ExampleA c;
  AnalysisResult r = c.Run(0);
  ASSERT_FALSE(r.stopped) << r.stopMessage.text;
  EXPECT_EQ(r.equations, (std::vector<EquationItem>{{"v0", "v0 - v1 = VDC0/s"},
                                                    {"v1", "(v1 - v2)/R0 - (v2 - 0)/R1 = 0"},
                                                    {"v2", "v0 - 0 = VDC1/s"}}));
  ExpectOneEquationEach(r, 3);
  EXPECT_TRUE(r.warnings.empty());

  r = c.Run(1, true);
  ExpectOneEquationEach(r, 3);
  ExpectValues(r, {{"v0", 2}, {"v1", 1}, {"v2", 0.5}});
}

TEST(EveryUnknownSolvable, AFormulaTheEvaluatorCannotReadKeepsTheReduction) {
  // Example A with its first source given by a function the evaluator does not know: from that
  // equation on nothing can be decided, the reduction's choice stands, shared or not, and the
  // user is told from which unknown on nothing was checked.
  AnalysisBench c;
  test::BuildUnreadableFormulaCircuit(c);
  const AnalysisResult r = c.Run(0);
  ASSERT_FALSE(r.stopped);
  EXPECT_EQ(r.equations, (std::vector<EquationItem>{{"v0", "v0 - v1 = (besselj(0, 1))"},
                                                    {"v1", "(v1 - v2)/R0 - (v2 - 0)/R1 = 0"},
                                                    {"v2", "(v1 - v2)/R0 - (v2 - 0)/R1 = 0"}}));
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0].promptKey, "Unchecked_MsgBox_Prompt");
  EXPECT_EQ(r.warnings[0].text, "<Unchecked_MsgBox_Prompt> v0");
  EXPECT_EQ(r.warnings[0].title, "<SoftWare_Limitation_MsgBox_Title>");
  EXPECT_EQ(r.warnings[0].icon, MsgIcon::Exclamation);
  ASSERT_EQ(c.messages.shown.size(), 1u);
  EXPECT_EQ(c.messages.shown[0].text, r.warnings[0].text);
}

// Example B: R1 a 0 1k, V1 b a DC 1, C1 b 0 1u, in DC.
TEST(EveryUnknownSolvable, ExampleBGivesTheGroupCurrentLawToTheEmptiedUnknown) {
  AnalysisBench c;
  clsPart& r1 = c.Add("R");
  clsPart& v1 = c.Add("VDC");
  clsPart& c1 = c.Add("C");
  clsPart& g = c.Add("GND");
  c.Net({&c.Pin(r1, "-"), &c.Pin(v1, "-")});
  c.Net({&c.Pin(v1, "+"), &c.Pin(c1, "-")});
  c.Net({&c.Pin(r1, "+"), &c.Pin(c1, "+"), &c.Pin(g, "G")});
  AnalysisResult r = c.Run(1);
  ASSERT_FALSE(r.stopped);
  EXPECT_EQ(r.equations,
            (std::vector<EquationItem>{{"v0", "v1 - v0 = VDC0"}, {"v1", " - (v0 - 0)/R0 = 0"}}));
  ExpectOneEquationEach(r, 2);
  EXPECT_TRUE(r.warnings.empty());
  r = c.Run(1, true);
  ExpectValues(r, {{"v0", 0}, {"v1", 1}});
}

// Example C: V1 vcc 0 DC 5, R1 vcc b 10k, R2 vcc c 1k, R3 c d 1k, R4 d 0 1k, Q1 c b 0 saturated.
TEST(EveryUnknownSolvable, ExampleCSaturatedTransistorKeepsTheCurrentLaw) {
  AnalysisBench c;
  clsPart& v1 = c.Add("VDC");
  clsPart& r1 = c.Add("R");
  clsPart& r2 = c.Add("R");
  clsPart& r3 = c.Add("R");
  clsPart& r4 = c.Add("R");
  clsPart& q1 = c.Add("NPN");
  clsPart& g0 = c.Add("GND");
  clsPart& g1 = c.Add("GND");
  c.SetValue(v1, "voltage", "5");
  c.SetValue(r1, "resistance", "10000");
  c.SetValue(q1, "Mode", "saturated");
  c.Net({&c.Pin(v1, "+"), &c.Pin(r1, "-"), &c.Pin(r2, "-")});  // vcc
  c.Net({&c.Pin(r1, "+"), &c.Pin(q1, "B")});                   // b
  c.Net({&c.Pin(r2, "+"), &c.Pin(r3, "-"), &c.Pin(q1, "C")});  // c
  c.Net({&c.Pin(r3, "+"), &c.Pin(r4, "-")});                   // d
  c.Net({&c.Pin(v1, "-"), &c.Pin(g0, "G")});
  c.Net({&c.Pin(r4, "+"), &c.Pin(q1, "E"), &c.Pin(g1, "G")});
  const std::vector<std::string> pending = c.Gather(1).PendingEquations;
  // The transistor's three equations, then the only current law: the one of d.
  EXPECT_EQ(pending,
            (std::vector<std::string>{"'v0 - 0 = VDC0';", "'v1 - 0 = 0.7';", "'v2 - 0 = 0.2';",
                                      "'v1 - 0 = 0.7';", "'(v2 - v3)/R2 - (v3 - 0)/R3 = 0';"}));
  AnalysisResult r = c.Run(1, true);
  ASSERT_FALSE(r.stopped);
  ExpectOneEquationEach(r, 4);
  ExpectValues(r, {{"v0", 5}, {"v1", 0.7}, {"v2", 0.2}, {"v3", 0.1}});
  EXPECT_TRUE(r.warnings.empty());
}

TEST(EveryUnknownSolvable, SingularCircuitsAreWarnedAbout) {
  // A node held only by capacitors in DC.
  AnalysisBench c;
  clsPart& v = c.Add("VDC");
  clsPart& c0 = c.Add("C");
  clsPart& c1 = c.Add("C");
  clsPart& g = c.Add("GND");
  c.Net({&c.Pin(v, "+"), &c.Pin(c0, "-")});
  c.Net({&c.Pin(c0, "+"), &c.Pin(c1, "-")});
  c.Net({&c.Pin(v, "-"), &c.Pin(c1, "+"), &c.Pin(g, "G")});
  c.texts.texts["Undetermined_MsgBox_Prompt"] = "Undetermined:";
  AnalysisResult r = c.Run(1);
  ASSERT_FALSE(r.stopped);
  EXPECT_TRUE(r.copyEnabled);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0].text, "Undetermined: v1");
  EXPECT_EQ(r.warnings[0].title, "<Undetermined_MsgBox_Title>");
  EXPECT_EQ(r.warnings[0].icon, MsgIcon::Exclamation);
  ASSERT_EQ(c.messages.shown.size(), 1u);
  EXPECT_EQ(c.messages.shown[0].text, "Undetermined: v1");
  EXPECT_EQ(c.messages.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(r.equations, (std::vector<EquationItem>{{"v0", "v0 - 0 = VDC0"}}));
}

}  // namespace
}  // namespace kes
