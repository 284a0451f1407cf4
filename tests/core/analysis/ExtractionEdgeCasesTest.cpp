#include <gtest/gtest.h>

#include "AnalysisFixture.h"

namespace kes {
namespace {

using test::AnalysisBench;
using test::Lines;

TEST(ExtractionEdgeCases, OpenCapacitorsAndShortInductorsInDc) {
  {
    // v0 joins a capacitor and the "-" pin of R0, whose "+" pin is grounded: the leading " - "
    // of the sum stays.
    AnalysisBench b;
    clsPart& c = b.Add("C");
    clsPart& r = b.Add("R");
    clsPart& g = b.Add("GND");
    b.Net({&b.Pin(c, "-"), &b.Pin(r, "-")});
    b.Net({&b.Pin(c, "+"), &b.Pin(r, "+"), &b.Pin(g, "G")});
    EXPECT_EQ(b.Gather(1).PendingEquations, std::vector<std::string>{"' - (v0 - 0)/R0 = 0';"});
  }
  {
    // L0 from v0 to v1 shorts them in DC and joins them into one group; a sine source gives 0.
    AnalysisBench b;
    clsPart& v = b.Add("VAC");
    clsPart& l = b.Add("L");
    clsPart& r = b.Add("R");
    clsPart& g = b.Add("GND");
    b.Net({&b.Pin(v, "+"), &b.Pin(l, "-")});
    b.Net({&b.Pin(l, "+"), &b.Pin(r, "-")});
    b.Net({&b.Pin(v, "-"), &b.Pin(r, "+"), &b.Pin(g, "G")});
    EXPECT_EQ(b.Gather(1).PendingEquations,
              (std::vector<std::string>{"'v0 - 0 = 0';", "'v1 - v0 = 0';"}));
    EXPECT_EQ(b.Gather(0).PendingEquations,
              (std::vector<std::string>{"'v0 - 0 = (VAC0*s)/(s^2+(60*2*pi)^2)';",
                                        "'(v0 - v1)/(s*L0) - (v1 - 0)/R0 = 0';"}));
  }
}

// A source floating with a capacitor across it in DC: its second node gets no equation, and the
// first, fixed only relative to it, is not determined either.
TEST(ExtractionEdgeCases, AnUnknownLeftWithoutEquationKeepsOnlyItsExpansionLine) {
  AnalysisBench b;
  clsPart& v = b.Add("VDC");
  clsPart& c = b.Add("C");
  clsPart& r = b.Add("R");
  clsPart& g = b.Add("GND");
  b.Net({&b.Pin(v, "+"), &b.Pin(c, "-")});
  b.Net({&b.Pin(v, "-"), &b.Pin(c, "+")});
  b.Net({&b.Pin(r, "-"), &b.Pin(g, "G")});
  EXPECT_EQ(b.Gather(1).PendingEquations,
            (std::vector<std::string>{"'v0 - v1 = VDC0';", "' = 0';"}));
  const AnalysisResult res = b.Run(1);
  ASSERT_FALSE(res.stopped);
  EXPECT_EQ(Lines(res.code), (std::vector<std::string>{
                                 "clear all",
                                 "syms s t v0 v1 VDC0 C0 R0 ",
                                 "eq_v0 = 'v0 - v1 = VDC0';",
                                 "v0 = solve(eq_v0, v0);",
                                 "v0 = maple('convert', v0, 'parfrac', s)",
                                 "v1 = maple('convert', v1, 'parfrac', s)",
                             }));
  EXPECT_EQ(res.equations, (std::vector<EquationItem>{{"v0", "v0 - v1 = VDC0"}}));
  ASSERT_EQ(res.warnings.size(), 1u);
  EXPECT_EQ(res.warnings[0].text, "<Undetermined_MsgBox_Prompt> v0, v1");
}

TEST(ExtractionEdgeCases, EquationsOnlyGivesTheSameListWithoutTheScript) {
  AnalysisBench b;
  clsPart& v = b.Add("VDC");
  clsPart& r0 = b.Add("R");
  clsPart& r1 = b.Add("R");
  clsPart& g = b.Add("GND");
  b.Net({&b.Pin(v, "+"), &b.Pin(r0, "-")});
  b.Net({&b.Pin(r0, "+"), &b.Pin(r1, "-")});
  b.Net({&b.Pin(v, "-"), &b.Pin(r1, "+"), &b.Pin(g, "G")});
  const AnalysisResult full = b.Run(0);
  const AnalysisResult only = b.Run(0, false, AnalysisOptions{false});
  EXPECT_EQ(only.equations, full.equations);
  EXPECT_EQ(Lines(only.code),
            (std::vector<std::string>{"clear all", "syms s t v0 v1 VDC0 R0 R1 "}));
  EXPECT_TRUE(only.copyEnabled);
}

}  // namespace
}  // namespace kes
