#include "editor/EditorFixture.h"

namespace kes::test {
namespace {

// Joins that the dot-pin rules cannot serve without putting two branches on one pin of the new
// dot, or a corner made of wires of two branches: refused, or taken as a plain join.
using JoinSafety = EditorTest;

TEST_F(JoinSafety, LegRunningAlongAVerticalWireIsNotJoinedToIt) {
  Drop("VDC", 100, 100);
  Drop("VDC", 100, 300);
  ClickPin("VDC0", "-");
  ClickPin("VDC1", "+");  // a vertical wire on x 104 from 120 to 288
  Drop("R", 300, 400);
  ClickPin("R0", "-");
  Click(104, 404);  // waypoint in the wire's column
  std::string before = DumpModel(ctx);
  Move(105, 200);
  ASSERT_TRUE(view.Shown(Overlay::TempDot));
  Click(105, 200);
  EXPECT_TRUE(ctx.Editor().DrawingWire);
  EXPECT_EQ(ctx.Parts().Find("DOT0"), nullptr);
  EXPECT_EQ(DumpModel(ctx), before);
  ExpectSound();
}

TEST_F(JoinSafety, CrossingOfTwoBranchesOfOneNodeIsNoCorner) {
  Drop("R", 100, 100);
  Drop("R", 300, 100);
  ClickPin("R0", "+");
  ClickPin("R1", "-");  // v0 along y 104
  Drop("VDC", 200, 40);
  Drop("VDC", 200, 200);
  ClickPin("VDC0", "-");
  ClickPin("VDC1", "+");  // v1 down x 200, crossing v0
  Drop("GND", 248, 160);
  ClickPin("GND0", "G");
  Click(248, 105);  // DOT0 on v0
  Point free = PartNamed("DOT0").Pins.Item("2").CanvasPosition();
  Click(free.X, free.Y);
  Click(201, 80);  // join v1 above the crossing: one node now
  ASSERT_EQ(ctx.Nodes().Count(), 1);
  ExpectSound();

  Drop("R", 100, 300);
  ClickPin("R2", "+");
  Move(203, 106);
  ASSERT_TRUE(view.Shown(Overlay::TempDot));
  EXPECT_TRUE(std::holds_alternative<clsWire*>(ctx.Editor().ObjUnderMouse));
  // On the vertical wire at the pointer's y, not on the crossing point (200, 104).
  EXPECT_EQ(view.Shape(Overlay::TempDot).left, 200 - 4);
  EXPECT_EQ(view.Shape(Overlay::TempDot).top, 106 - 4);
  Click(203, 106);
  EXPECT_FALSE(ctx.Editor().DrawingWire);
  EXPECT_EQ(PinOf("R2", "+").Node(), &ctx.Nodes().Item(1));
  ExpectSound();
}

}  // namespace
}  // namespace kes::test
