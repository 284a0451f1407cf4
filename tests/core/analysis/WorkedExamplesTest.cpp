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
    Wire(Pin(*r1, "+"), Pin(*gnd0, "G"));
    Wire(Pin(*vdc, "-"), Pin(*gnd1, "G"));
  }
  clsPart *vdc, *r0, *r1, *gnd0, *gnd1;
};

TEST(WorkedExamples, DividerInTheSDomainGivesTheTenLineScript) {
  Divider d;
  const AnalysisResult r = d.Run(0);
  ASSERT_FALSE(r.stopped) << r.stopMessage.text;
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
  std::string joined;
  for (const auto& line : expected) joined += line + "\r\n";
  EXPECT_EQ(r.code, joined);
  EXPECT_EQ(r.equations, (std::vector<EquationItem>{{"v0", "v0 - 0 = VDC0/s"},
                                                    {"v1", "(v0 - v1)/R0 - (v1 - 0)/R1 = 0"}}));
  EXPECT_TRUE(r.copyEnabled);
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_TRUE(d.messages.shown.empty());
  EXPECT_EQ(d.Pin(*d.r0, "+").Current, " + (v0 - v1)/R0");
  EXPECT_EQ(d.Pin(*d.r0, "-").Current, " - (v0 - v1)/R0");
  EXPECT_EQ(d.Pin(*d.r1, "+").Current, " + (v1 - 0)/R1");
  EXPECT_EQ(d.Pin(*d.r1, "-").Current, " - (v1 - 0)/R1");
  ASSERT_EQ(d.ctx.CircuitEquations.Count(), 2);
  EXPECT_EQ(d.ctx.CircuitEquations.Item(1)->Equation, "'v0 - 0 = VDC0/s';");
  EXPECT_EQ(d.ctx.CircuitEquations.Item(2)->Equation, "'(v0 - v1)/R0 - (v1 - 0)/R1 = 0';");
}

}  // namespace
}  // namespace kes
