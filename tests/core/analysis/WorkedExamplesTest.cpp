/*
 * Runs small complete circuits through the analysis and compares the exact text of equations, pin
 * currents and script. Each circuit struct adds and wires its parts in the constructor; the tests
 * then change part values and call Gather for the pending equations and currents, or Run for the
 * finished result. A first argument of 0 selects the s domain and 1 selects DC, while a true
 * second argument puts numbers in place of the part symbols.
 */
#include <gtest/gtest.h>

#include "AnalysisFixture.h"

namespace kes {
namespace {

using test::AnalysisBench;
using test::Lines;

// VDC0 between v0 and a ground, R0 from v0 to v1, R1 from v1 to another ground.
struct Divider : AnalysisBench {
  Divider() {
    vdc = &Add("VDC");
    r0 = &Add("R");
    r1 = &Add("R");
    gnd0 = &Add("GND");
    gnd1 = &Add("GND");
    Wire(Pin(*vdc, "+"), Pin(*r0, "-"));
    Wire(Pin(*r0, "+"), Pin(*r1, "-"));
    // Two separate ground parts close the circuit, and both stand as 0 in the equations, so
    // neither adds an unknown.
    Wire(Pin(*r1, "+"), Pin(*gnd0, "G"));
    Wire(Pin(*vdc, "-"), Pin(*gnd1, "G"));
  }
  clsPart *vdc, *r0, *r1, *gnd0, *gnd1;
};

TEST(WorkedExamples, DividerInTheSDomainGivesTheTenLineScript) {
  Divider d;
  const AnalysisResult r = d.Run(0);
  ASSERT_FALSE(r.stopped) << r.stopMessage.text;
  // For n unknowns the script has two opening lines, n equations, n(n-1)/2 substitutions in each
  // of two sweeps, n solves and n expansions; with n = 2 that is 2 + 2 + 1 + 1 + 2 + 2 = 10. The
  // first sweep puts v0 into eq_v1, and the second puts the reduced eq_v1 back into eq_v0, so the
  // order of these lines matters.
  const std::vector<std::string> expected = {
      "clear all",
      "syms s t v0 v1 VDC0 R0 R1 ",
      "eq_v0 = 'v0 - 0 = VDC0/s';",
      "eq_v1 = '(v0 - v1)/R0 - (v1 - 0)/R1 = 0';",
      "eq_v1 = subs(eq_v1, v0, solve(eq_v0, v0), 0);",
      "eq_v0 = subs(eq_v0, v1, solve(eq_v1, v1), 0);",
      "v0 = solve(eq_v0, v0);",
      "v1 = solve(eq_v1, v1);",
      "v0 = maple('convert', v0, 'parfrac', s)",
      "v1 = maple('convert', v1, 'parfrac', s)",
  };
  EXPECT_EQ(Lines(r.code), expected);
  // The comparison by lines says nothing about line ends, so this one pins CR LF after every line,
  // including the last.
  std::string joined;
  for (const auto& line : expected) joined += line + "\r\n";
  EXPECT_EQ(r.code, joined);
  EXPECT_EQ(r.equations, (std::vector<EquationItem>{{"v0", "v0 - 0 = VDC0/s"},
                                                    {"v1", "(v0 - v1)/R0 - (v1 - 0)/R1 = 0"}}));
  EXPECT_TRUE(r.copyEnabled);
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_TRUE(d.messages.shown.empty());
  // The two pins of a resistor carry the same text with opposite signs. Each text begins with its
  // sign so that they can be strung together: " + (v0 - v1)/R0" and " - (v1 - 0)/R1" give the law
  // of v1, with the leading plus dropped.
  PinCurrents currents;
  d.Gather(0, false, &currents);
  EXPECT_EQ(currents.Of(&d.Pin(*d.r0, "+")), " + (v0 - v1)/R0");
  EXPECT_EQ(currents.Of(&d.Pin(*d.r0, "-")), " - (v0 - v1)/R0");
  EXPECT_EQ(currents.Of(&d.Pin(*d.r1, "+")), " + (v1 - 0)/R1");
  EXPECT_EQ(currents.Of(&d.Pin(*d.r1, "-")), " - (v1 - 0)/R1");
}

}  // namespace
}  // namespace kes

namespace kes {
namespace {

using test::AnalysisBench;
using test::Lines;

TEST(WorkedExamples, DividerNumericAndDc) {
  Divider d;
  AnalysisResult r = d.Run(0, true);
  std::vector<std::string> lines = Lines(r.code);
  ASSERT_EQ(lines.size(), 10u);
  // Only the unknowns are declared, because the part symbols have become numbers: 1 for the source
  // and 1000 for each resistor.
  EXPECT_EQ(lines[1], "syms s t v0 v1 ");
  EXPECT_EQ(lines[2], "eq_v0 = 'v0 - 0 = 1/s';");
  EXPECT_EQ(lines[3], "eq_v1 = '(v0 - v1)/1000 - (v1 - 0)/1000 = 0';");
  EXPECT_EQ(lines[8], "v0 = vpa(maple('convert', v0, 'parfrac', s), 4)");
  EXPECT_EQ(lines[9], "v1 = vpa(maple('convert', v1, 'parfrac', s), 4)");

  EXPECT_EQ(d.Gather(1).PendingEquations,
            (std::vector<std::string>{"'v0 - 0 = VDC0';", "'(v0 - v1)/R0 - (v1 - 0)/R1 = 0';"}));
  r = d.Run(1);
  lines = Lines(r.code);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[2], "eq_v0 = 'v0 - 0 = VDC0';");
  // The symbolic run after a numeric one has no vpa around the expansion, so the numeric choice
  // does not carry over from run to run.
  EXPECT_EQ(lines[8], "v0 = maple('convert', v0, 'parfrac', s)");
}

// VDC0 from v0 through R0 to v1, D0 from v1 to ground.
struct DiodeCircuit : AnalysisBench {
  DiodeCircuit() {
    vdc = &Add("VDC");
    r0 = &Add("R");
    d0 = &Add("D");
    Add("GND");
    Add("GND");
    Wire(Pin(*vdc, "+"), Pin(*r0, "-"));
    Wire(Pin(*r0, "+"), Pin(*d0, "+"));
    // Parts are numbered by kind in the order they are added, so the two grounds can be fetched by
    // name.
    Wire(Pin(*d0, "-"), Pin(ctx.Parts().Item("GND0"), "G"));
    Wire(Pin(*vdc, "-"), Pin(ctx.Parts().Item("GND1"), "G"));
  }
  clsPart *vdc, *r0, *d0;
};

TEST(WorkedExamples, DiodeActiveAndCutoff) {
  DiodeCircuit c;
  // With no mode set, the diode fixes its voltage at 0.7, and this equation stands in place of the
  // current law of v1.
  EXPECT_EQ(c.Gather(1).PendingEquations,
            (std::vector<std::string>{"'v0 - 0 = VDC0';", "'v1 - 0 = 0.7';"}));
  AnalysisResult r = c.Run(1);
  // vk_D0 is declared although no equation here uses it, and this holds in cutoff as well.
  EXPECT_EQ(Lines(r.code).at(1), "syms s t v0 v1 VDC0 R0 vk_D0 ");
  EXPECT_EQ(r.equations,
            (std::vector<EquationItem>{{"v0", "v0 - 0 = VDC0"}, {"v1", "v1 - 0 = 0.7"}}));

  c.SetValue(*c.d0, "Mode", "cutoff");
  // In cutoff the diode fixes no voltage and carries no current, so the current law of v1 returns
  // with the resistor as its only term.
  EXPECT_EQ(c.Gather(1).PendingEquations,
            (std::vector<std::string>{"'v0 - 0 = VDC0';", "'(v0 - v1)/R0 = 0';"}));
  r = c.Run(1);
  EXPECT_EQ(Lines(r.code).at(1), "syms s t v0 v1 VDC0 R0 vk_D0 ");
  EXPECT_EQ(r.equations,
            (std::vector<EquationItem>{{"v0", "v0 - 0 = VDC0"}, {"v1", "(v0 - v1)/R0 = 0"}}));

  c.SetValue(*c.d0, "Mode", "active");
  // In the s domain the constant drop is divided by s, just like the constant source.
  EXPECT_EQ(c.Gather(0).PendingEquations,
            (std::vector<std::string>{"'v0 - 0 = VDC0/s';", "'v1 - 0 = 0.7/s';"}));
}

// VDC0 feeds the base of NPN0 through R0; VDC1 feeds its collector through R1; emitter grounded.
struct NpnCircuit : AnalysisBench {
  NpnCircuit() {
    vdc0 = &Add("VDC");
    vdc1 = &Add("VDC");
    r0 = &Add("R");
    r1 = &Add("R");
    q = &Add("NPN");
    for (int k = 0; k < 3; ++k) Add("GND");
    // In the expected texts v0, v1, v2 and v3 are the nodes of the first four wires, in that
    // order; the last three wires lead to ground.
    Wire(Pin(*vdc0, "+"), Pin(*r0, "-"));
    Wire(Pin(*r0, "+"), Pin(*q, "B"));
    Wire(Pin(*q, "C"), Pin(*r1, "+"));
    Wire(Pin(*r1, "-"), Pin(*vdc1, "+"));
    Wire(Pin(*vdc0, "-"), Pin(ctx.Parts().Item("GND0"), "G"));
    Wire(Pin(*q, "E"), Pin(ctx.Parts().Item("GND1"), "G"));
    Wire(Pin(*vdc1, "-"), Pin(ctx.Parts().Item("GND2"), "G"));
  }
  clsPart *vdc0, *vdc1, *r0, *r1, *q;
};

TEST(WorkedExamples, NpnActiveSymbolic) {
  NpnCircuit c;
  // The sources come first, then the transistor's voltage equation, then the current laws of base
  // and collector. The base current is an unknown of its own, so four nodes need five equations.
  EXPECT_EQ(c.Gather(1).PendingEquations,
            (std::vector<std::string>{"'v0 - 0 = VDC0';", "'v3 - 0 = VDC1';", "'v1 - 0 = 0.7';",
                                      "'(v0 - v1)/R0 - IB_NPN0 = 0';",
                                      "' - B_NPN0 * IB_NPN0 + (v3 - v2)/R1 = 0';"}));
  const AnalysisResult r = c.Run(1);
  ASSERT_FALSE(r.stopped);
  EXPECT_EQ(Lines(r.code).at(1), "syms s t v0 v1 v2 v3 VDC0 VDC1 R0 R1 B_NPN0 VA_NPN0 IB_NPN0 ");
  PinCurrents currents;
  c.Gather(1, false, &currents);
  // The three currents add up to zero: IB + B * IB leaves through one sign at the emitter and
  // returns through the other at base and collector.
  EXPECT_EQ(currents.Of(&c.Pin(*c.q, "E")), " + (B_NPN0+1) * IB_NPN0");
  EXPECT_EQ(currents.Of(&c.Pin(*c.q, "B")), " - IB_NPN0");
  EXPECT_EQ(currents.Of(&c.Pin(*c.q, "C")), " - B_NPN0 * IB_NPN0");
  // v0, v1 and v3 have voltage equations of their own, which leaves the base law to determine
  // IB_NPN0 and the collector law to determine v2.
  EXPECT_EQ(r.equations, (std::vector<EquationItem>{
                             {"IB_NPN0", "(v0 - v1)/R0 - IB_NPN0 = 0"},
                             {"v0", "v0 - 0 = VDC0"},
                             {"v1", "v1 - 0 = 0.7"},
                             {"v2", " - B_NPN0 * IB_NPN0 + (v3 - v2)/R1 = 0"},
                             {"v3", "v3 - 0 = VDC1"},
                         }));
  // Five unknowns: five equation lines, 10 lines in each sweep, five solves, five expansions.
  const std::vector<std::string> lines = Lines(r.code);
  ASSERT_EQ(lines.size(), 2u + 5 + 10 + 10 + 5 + 5);
  EXPECT_EQ(lines[7], "eq_v0 = subs(eq_v0, IB_NPN0, solve(eq_IB_NPN0, IB_NPN0), 0);");
  EXPECT_EQ(lines[17], "eq_v2 = subs(eq_v2, v3, solve(eq_v3, v3), 0);");
  EXPECT_EQ(lines[26], "eq_IB_NPN0 = subs(eq_IB_NPN0, v0, solve(eq_v0, v0), 0);");
  EXPECT_EQ(lines[27], "IB_NPN0 = solve(eq_IB_NPN0, IB_NPN0);");
  EXPECT_TRUE(r.warnings.empty());
}

TEST(WorkedExamples, NpnNumericSaturatedCutoffAndSDomain) {
  NpnCircuit c;
  AnalysisResult r = c.Run(1, true);
  // IB_NPN0 stays declared in a numeric run because it is an unknown, whereas the gain has become
  // the number 100.
  EXPECT_EQ(Lines(r.code).at(1), "syms s t v0 v1 v2 v3 IB_NPN0 ");
  PinCurrents currents;
  c.Gather(1, true, &currents);
  EXPECT_EQ(currents.Of(&c.Pin(*c.q, "E")), " + (100+1) * IB_NPN0");
  EXPECT_EQ(currents.Of(&c.Pin(*c.q, "C")), " - 100 * IB_NPN0");

  c.SetValue(*c.q, "Mode", "saturated");
  r = c.Run(1);
  EXPECT_EQ(Lines(r.code).at(1), "syms s t v0 v1 v2 v3 VDC0 VDC1 R0 R1 ");
  c.Gather(1, false, &currents);
  // The same currents object was filled by the active transistor, so the empty texts also show
  // that Gather drops earlier entries.
  for (const clsPin& pin : c.q->Pins) EXPECT_EQ(currents.Of(&pin), "");
  const std::vector<std::string> pending = c.Gather(1).PendingEquations;
  ASSERT_GE(pending.size(), 5u);
  // The slice skips the two source equations. The base voltage equation occurs twice among the
  // pending ones; the size check before it keeps the iterators in range.
  EXPECT_EQ(std::vector<std::string>(pending.begin() + 2, pending.begin() + 5),
            (std::vector<std::string>{"'v1 - 0 = 0.7';", "'v2 - 0 = 0.2';", "'v1 - 0 = 0.7';"}));

  c.SetValue(*c.q, "Mode", "cutoff");
  // A transistor in cutoff adds no equation and no current, so base and collector keep laws with
  // only their resistor in them.
  EXPECT_EQ(c.Gather(1).PendingEquations,
            (std::vector<std::string>{"'v0 - 0 = VDC0';", "'v3 - 0 = VDC1';", "'(v0 - v1)/R0 = 0';",
                                      "'(v3 - v2)/R1 = 0';"}));
  r = c.Run(1);
  EXPECT_EQ(Lines(r.code).at(1), "syms s t v0 v1 v2 v3 VDC0 VDC1 R0 R1 ");

  c.SetValue(*c.q, "Mode", "active");
  // An active transistor is accepted in DC only. The s-domain run stops with one message and
  // leaves no script or equations that could be copied.
  r = c.Run(0);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.code, "");
  EXPECT_TRUE(r.equations.empty());
  EXPECT_FALSE(r.copyEnabled);
  EXPECT_EQ(r.stopMessage.promptKey, "Transistor_Only_DCAnalysis_MsgBox_Prompt");
  ASSERT_EQ(c.messages.shown.size(), 1u);
  EXPECT_EQ(c.messages.shown[0].text, "<Transistor_Only_DCAnalysis_MsgBox_Prompt>");
  EXPECT_EQ(c.messages.shown[0].title, "<SoftWare_Limitation_MsgBox_Title>");
  EXPECT_EQ(c.messages.shown[0].buttons, MsgButtons::Ok);
}

}  // namespace
}  // namespace kes
