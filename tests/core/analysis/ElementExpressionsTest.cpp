/*
 * Checks the expression text sVal gives for a part, and how nodes and parts are classified as
 * ground, voltage source or semiconductor. Both tests place real parts in an AnalysisBench
 * session, so names and nodes come from the circuit itself.
 */
#include <gtest/gtest.h>

#include "AnalysisFixture.h"
#include "analysis/ElementExpressions.h"

namespace kes {
namespace {

// Mode 0 is the s-domain and 1 is DC; numeric results are checked in the s-domain only. A resistor
// set to 4.7k is R0 in symbols and 4.7k in numbers, the value kept as written.
TEST(ElementExpressions, sValByClassModeAndNumericResults) {
  struct Case {
    const char* cls;
    const char* value;  // first value set to this, or default when empty
    std::string sDomain, dc, sNumeric;
  };
  const std::vector<Case> cases = {
      {"R", "", "R0", "R0", "1000"},
      {"R", "4.7k", "R0", "R0", "4.7k"},
      {"L", "", "(s*L0)", "(s*L0)", "(s*0.000001)"},
      {"C", "", "(1/(s*C0))", "(1/(s*C0))", "(1/(s*0.000001))"},
      {"VDC", "", "VDC0/s", "VDC0", "1/s"},
      {"IDC", "", "IDC0/s", "IDC0", "1/s"},
      {"VAC", "", "(VAC0*s)/(s^2+(60*2*pi)^2)", "0", "(1*s)/(s^2+(60*2*pi)^2)"},
      {"IAC", "", "(IAC0*s)/(s^2+(60*2*pi)^2)", "0", "(1*s)/(s^2+(60*2*pi)^2)"},
      {"VDIRAC", "3", "3", "3", "3"},
      {"IDIRAC", "", "1", "1", "1"},
      {"DVS", "2*v1", "(2*v1)", "(2*v1)", "(2*v1)"},
      {"DCS", "", "(1)", "(1)", "(1)"},
      {"D", "", "0.7/s", "0.7", "0.7/s"},
      {"NPN", "", "B_NPN0", "B_NPN0", "100"},
      {"PNP", "", "B_PNP0", "B_PNP0", "100"},
      {"GND", "", "", "", ""},
      {"DOT", "", "", "", ""},
  };
  for (const auto& c : cases) {
    // A fresh session for each case keeps the part's number at 0, as the expected names need.
    test::AnalysisBench b;
    clsPart& part = b.Add(c.cls);
    if (*c.value) part.Values.Item(1).Value = c.value;
    EXPECT_EQ(sVal(part, false, 0), c.sDomain) << c.cls;
    EXPECT_EQ(sVal(part, false, 1), c.dc) << c.cls;
    EXPECT_EQ(sVal(part, true, 0), c.sNumeric) << c.cls;
    // Asks again with the session's own settings, which must agree with the literal arguments
    // above.
    b.ctx.Options.NumericResults = true;
    b.ctx.Mode = AnalysisMode::SDomain;
    EXPECT_EQ(sVal(part, b.ctx.Options.NumericResults, static_cast<int>(b.ctx.Mode)), c.sNumeric)
        << c.cls;
  }
}

TEST(ElementExpressions, EveryGroundSymbolMakesItsNodeGround) {
  test::AnalysisBench b;
  clsPart& r = b.Add("R");
  clsPart& g0 = b.Add("GND");
  clsPart& g1 = b.Add("GND");
  clsPart& g2 = b.Add("GND");
  b.Net({&b.Pin(r, "-"), &b.Pin(g0, "G"), &b.Pin(g1, "G")});
  b.Net({&b.Pin(r, "+"), &b.Pin(g2, "G")});
  // Each node so far holds a ground symbol, one of them two, so all must be named 0. The capacitor
  // comes after this loop because its node has no ground.
  for (const clsNode& n : b.ctx.Nodes()) {
    EXPECT_TRUE(IsGroundNode(n, b.ctx.Parts()));
    EXPECT_EQ(NodeVoltageName(n, b.ctx.Parts()), "0");
  }
  clsPart& c = b.Add("C");
  b.Net({&b.Pin(c, "-"), &b.Pin(c, "+")});
  // Both ends on one node without ground: the voltage takes the node's key as its name.
  EXPECT_EQ(NodeVoltageName(*b.Pin(c, "-").Node(), b.ctx.Parts()), b.Pin(c, "-").Node()->Key);
  EXPECT_TRUE(IsVoltageSource(b.Add("VDIRAC")));
  EXPECT_FALSE(IsVoltageSource(b.Add("IDC")));
  EXPECT_TRUE(IsSemiconductor(b.Add("D")));
  EXPECT_FALSE(IsSemiconductor(b.Add("R")));
}

}  // namespace
}  // namespace kes
