#include <gtest/gtest.h>

#include "ModelFixture.h"

namespace kes::test {
namespace {

class CircuitBuilder : public ModelTest {};

// The source-and-divider circuit the analysis examples use: parts VDC0, R0, R1, GND0, GND1 and
// one node per wire, v0 to v3 in the order the wires are drawn.
TEST_F(CircuitBuilder, BuildsTheDividerExampleInItsOrders) {
  clsPart& vdc = b.Add("VDC", 80, 200, 90);
  clsPart& r0 = b.Add("R", 160, 120);
  clsPart& r1 = b.Add("R", 240, 200, 90);
  clsPart& g0 = b.Add("GND", 240, 296);
  clsPart& g1 = b.Add("GND", 80, 296);
  ASSERT_NE(b.Wire(vdc.Pins.Item("+"), r0.Pins.Item("-")), nullptr);
  ASSERT_NE(b.Wire(r0.Pins.Item("+"), r1.Pins.Item("-")), nullptr);
  ASSERT_NE(b.Wire(r1.Pins.Item("+"), g0.Pins.Item("G")), nullptr);
  ASSERT_NE(b.Wire(vdc.Pins.Item("-"), g1.Pins.Item("G")), nullptr);
  EXPECT_EQ(PartKeys(), (std::vector<std::string>{"VDC0", "R0", "R1", "GND0", "GND1"}));
  EXPECT_EQ(NodeKeys(), (std::vector<std::string>{"v0", "v1", "v2", "v3"}));
  EXPECT_EQ(vdc.Pins.Item("+").Node(), &ctx.Nodes().Item("v0"));
  EXPECT_EQ(r0.Pins.Item("-").Node(), &ctx.Nodes().Item("v0"));
  EXPECT_EQ(g1.Pins.Item("G").Node(), &ctx.Nodes().Item("v3"));
  EXPECT_FALSE(ctx.Editor().DrawingWire);
  EXPECT_EQ(ctx.Editing().WireInProgress(), nullptr);

  // Every segment is horizontal or vertical and the branch runs from pin to pin.
  for (const clsNode& n : ctx.Nodes()) {
    const clsBranch& br = n.Branches.Item(1);
    Point at = br.StartPin()->CanvasPosition();
    for (const clsWire& w : br.Wires) {
      EXPECT_TRUE(w.X1 == w.X2 || w.Y1 == w.Y2);
      EXPECT_EQ((Point{w.X1, w.Y1}), at);
      at = {w.X2, w.Y2};
    }
    EXPECT_EQ(at, br.EndPin()->CanvasPosition());
  }
}

TEST_F(CircuitBuilder, PartsAreCentredOnTheGivenPoint) {
  EXPECT_EQ(b.Add("R", 160, 120).Center(), (Point{160, 120}));
  EXPECT_EQ(b.Add("NPN", 160, 200, 90, true).Center(), (Point{160, 200}));
  EXPECT_EQ(b.Add("DOT", 16, 16).Center(), (Point{16, 16}));
}

}  // namespace
}  // namespace kes::test
