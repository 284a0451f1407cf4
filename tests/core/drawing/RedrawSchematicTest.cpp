/*
 * Draws small circuits onto a recording canvas and compares the call lines and the returned extent
 * with exact expectations. The builder and the drawing share one session, so parts, wires, options
 * and selection are set up first and then read by the redraw. The last argument of RedrawSchematic
 * chooses between the screen, which starts with Clear and marks the selection in red, and a copy,
 * which starts on a white rectangle and keeps to the selection when there is one. Later tests call
 * DrawNodeName and DrawGrid directly and reach CanvasView through the session's view hooks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/CanvasView.h"
#include "app/Session.h"
#include "drawing/DrawGrid.h"
#include "drawing/DrawNodeName.h"
#include "drawing/RecordingCanvas.h"
#include "drawing/RedrawSchematic.h"
#include "support/CircuitBuilder.h"
#include "support/RecordingMessages.h"

namespace kes {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two resistors side by side: R0's "+" at (60, 40), R1's "-" at (100, 40); labels off, so only
// the symbols and wires count.
class Redraw : public ::testing::Test {
 protected:
  // With both label options off, a visible part still gets an empty Text call, and that label
  // still counts as one line of height in the extent.
  Redraw() {
    ctx.Options.ShowPartNames = false;
    ctx.Options.ShowValues = false;
    ctx.Options.ShowNodeNames = false;
  }
  // Looked up by key on each call, so the resistors must have been added first; the keys follow
  // the order of adding.
  clsPart& R0() { return ctx.Parts().Item("R0"); }
  clsPart& R1() { return ctx.Parts().Item("R1"); }
  void TwoResistors() {
    b.Add("R", 44, 40);
    b.Add("R", 116, 40);
  }

  Session ctx;
  test::Builder b{ctx};
  test::RecordingCanvas canvas;
};

TEST_F(Redraw, EmptySchematicForTheScreenOnlyClearsToTheGrid) {
  const DrawingExtent e = RedrawSchematic(ctx.Scene(), canvas, true);
  EXPECT_THAT(canvas.calls, ElementsAre("Clear", "Refresh"));
  // An empty extent is inverted, with the minima at the canvas size and the maxima at 0, so that
  // the first item counted can replace all four.
  EXPECT_EQ(e, (DrawingExtent{1153, 865, 0, 0}));
  EXPECT_TRUE(e.IsEmpty());
}

TEST_F(Redraw, ACopyStartsOnWhiteWithoutTheGrid) {
  RedrawSchematic(ctx.Scene(), canvas, false);
  EXPECT_THAT(canvas.calls, ElementsAre("FillRect 0,0,1153,865 white", "Refresh"));
}

TEST_F(Redraw, SegmentStoredLeftToRightGetsItsLastPixelBack) {
  TwoResistors();
  b.Wire(R1().Pins.Item("-"), R0().Pins.Item("+"));  // stored (100, 40) - (60, 40)
  RedrawSchematic(ctx.Scene(), canvas, true);
  EXPECT_THAT(canvas.Calls("Line"), ElementsAre("Line 100,40,60,40 blue"));

  // A second session gives the same keys and positions again, so the direction of the wire is the
  // one difference between the two drawings.
  Session other;
  test::Builder ob(other);
  ob.Add("R", 44, 40);
  ob.Add("R", 116, 40);
  ob.Wire(other.Parts().Item("R0").Pins.Item("+"), other.Parts().Item("R1").Pins.Item("-"));
  test::RecordingCanvas second;
  RedrawSchematic(other.Scene(), second, true);
  // Running to the right, the end is drawn one pixel further, at 101 for a stored 100. The
  // leftward line above keeps its stored end.
  EXPECT_THAT(second.Calls("Line"), ElementsAre("Line 60,40,101,40 blue"));
}

TEST_F(Redraw, DrawsInLayersAndCountsWiresAndSymbols) {
  ctx.Options.ShowNodeNames = true;
  TwoResistors();
  b.Wire(R0().Pins.Item("+"), R1().Pins.Item("-"));
  // This branch is put in no node; the redraw finds it through SetWireInProgress.
  clsBranch drawn(ctx.Schematic());
  drawn.Wires.Add(20, 200, 20, 240);
  ctx.Editing().SetWireInProgress(&drawn);
  canvas.calls.clear();

  const DrawingExtent e = RedrawSchematic(ctx.Scene(), canvas, true);
  // The order is node wires with their names, the wire in progress, labels, then each symbol with
  // its free pins. "v0" is 12 wide, so it is centred at x = (60 + 100 - 12) / 2 = 74 and sits one
  // line above the wire, at y = 40 - 13 = 27.
  EXPECT_THAT(canvas.calls,
              ElementsAre("Clear", "Line 60,40,101,40 blue", "Text 74,27 \"v0\" black",
                          "Line 20,200,20,240 blue",  // the wire being drawn
                          "Text 45,15 \"\" black",    // empty labels: both options are off
                          "Text 117,15 \"\" black", "Symbol R0 25,28", "Disc 28,40,3 blue blue",
                          "Symbol R0 97,28", "Disc 132,40,3 blue blue", "Refresh"));
  // Symbols from x 25 to 136, from y 28 - 13 (an empty label is one line high) to 53; the
  // wire being drawn is not counted.
  EXPECT_EQ(e, (DrawingExtent{25, 15, 136, 53}));
  // The local branch is destroyed before the fixture's session, which must let go of its address
  // first.
  ctx.Editing().SetWireInProgress(nullptr);
}

TEST_F(Redraw, FreePinMarkDisappearsOnceWired) {
  TwoResistors();
  RedrawSchematic(ctx.Scene(), canvas, true);
  EXPECT_THAT(canvas.Calls("Disc"),
              ElementsAre("Disc 28,40,3 blue blue", "Disc 60,40,3 blue blue",
                          "Disc 100,40,3 blue blue", "Disc 132,40,3 blue blue"));
  b.Wire(R0().Pins.Item("+"), R1().Pins.Item("-"));
  // Calls pile up from one redraw to the next, so the first picture has to be removed before the
  // second is compared.
  canvas.calls.clear();
  RedrawSchematic(ctx.Scene(), canvas, true);
  EXPECT_THAT(canvas.Calls("Disc"),
              ElementsAre("Disc 28,40,3 blue blue", "Disc 132,40,3 blue blue"));
}

// R0 - R1 wired, R2 - R3 wired below; the lower branch and R2 are selected.
class RedrawSelection : public Redraw {
 protected:
  // Selection is marked directly on the branch and on R2, with HasSelection set alongside. R3
  // stays unselected although the selected branch ends on it, which shows that selection does not
  // spread from a wire to its parts.
  RedrawSelection() {
    TwoResistors();
    b.Add("R", 44, 140);
    b.Add("R", 116, 140);
    b.Wire(R0().Pins.Item("+"), R1().Pins.Item("-"));
    b.Wire(ctx.Parts().Item("R2").Pins.Item("+"), ctx.Parts().Item("R3").Pins.Item("-"))->Selected =
        true;
    ctx.Parts().Item("R2").Selected = true;
    ctx.Editor().HasSelection = true;
    canvas.calls.clear();
  }
};

TEST_F(RedrawSelection, ForTheScreenDrawsEverythingWithTheSelectionInRed) {
  RedrawSchematic(ctx.Scene(), canvas, true);
  EXPECT_THAT(canvas.Calls("Line"),
              ElementsAre("Line 60,40,101,40 blue", "Line 60,140,101,140 red"));
  EXPECT_THAT(canvas.Calls("Symbol"), ElementsAre("Symbol R0 25,28", "Symbol R0 97,28",
                                                  "Symbol R0 25,128", "Symbol R0 97,128"));
  // The outline is the 39 x 25 box of the symbol: 25 + 39 = 64 and 128 + 25 = 153.
  EXPECT_THAT(canvas.Calls("OutlineRect"), ElementsAre("OutlineRect 25,128,64,153 red"));
  EXPECT_THAT(canvas.Calls("Disc 28,140"), ElementsAre("Disc 28,140,3 red red"));
}

TEST_F(RedrawSelection, ForACopyDrawsAndCountsOnlyTheSelection) {
  // The extent's right edge, 100, is the stored end of the wire, although the line is drawn to
  // 101; R2 itself ends at 64. Its top is 128 - 13 = 115 because of the empty label.
  const DrawingExtent e = RedrawSchematic(ctx.Scene(), canvas, false);
  EXPECT_THAT(canvas.Calls("Line"), ElementsAre("Line 60,140,101,140 blue"));
  EXPECT_THAT(canvas.Calls("Symbol"), ElementsAre("Symbol R0 25,128"));
  EXPECT_THAT(canvas.Calls("OutlineRect"), IsEmpty());
  EXPECT_THAT(canvas.Calls("Disc"), ElementsAre("Disc 28,140,3 blue blue"));
  EXPECT_THAT(canvas.Calls("Text"), ElementsAre("Text 45,115 \"\" black"));
  // R2 with its one-line label, and the selected wire.
  EXPECT_EQ(e, (DrawingExtent{25, 115, 100, 153}));
}

TEST_F(Redraw, JunctionDotIsABlackDiscWithARedRimWhenSelected) {
  TwoResistors();
  b.Add("R", 44, 120);
  clsBranch* top = b.Wire(R0().Pins.Item("+"), R1().Pins.Item("-"));
  // Joins R2 to the middle of the first segment at (80, 40), by way of (80, 120). This is what
  // creates DOT0, so the part can be looked up only afterwards.
  b.WireToSegment(ctx.Parts().Item("R2").Pins.Item("+"), top->Wires.Item(1), {80, 40}, {{80, 120}});
  clsPart& dot = ctx.Parts().Item("DOT0");
  canvas.calls.clear();
  RedrawSchematic(ctx.Scene(), canvas, true);
  EXPECT_THAT(canvas.Calls("Disc 80"), ElementsAre("Disc 80,40,4 black black"));

  dot.Selected = true;
  ctx.Editor().HasSelection = true;
  canvas.calls.clear();
  RedrawSchematic(ctx.Scene(), canvas, true);
  EXPECT_THAT(canvas.Calls("Disc 80"), ElementsAre("Disc 80,40,4 black red"));
  canvas.calls.clear();
  RedrawSchematic(ctx.Scene(), canvas, false);
  EXPECT_THAT(canvas.Calls("Disc 80"), ElementsAre("Disc 80,40,4 black black"));
}

TEST_F(Redraw, AHiddenPartIsNotDrawnButStillCounted) {
  b.Add("R", 44, 40).Visible(false);
  const DrawingExtent e = RedrawSchematic(ctx.Scene(), canvas, true);
  EXPECT_THAT(canvas.calls, ElementsAre("Clear", "Refresh"));
  // The top is the symbol's own 28, not 15: a hidden part adds no label height.
  EXPECT_EQ(e, (DrawingExtent{25, 28, 64, 53}));
}

TEST_F(Redraw, VerticalPartCountsItsLabelToTheRight) {
  ctx.Options.ShowPartNames = true;
  clsPart& r = b.Add("R", 100, 100, 90);  // 25 x 39 at (88, 81); label "R0" 12 x 13
  const DrawingExtent e = RedrawSchematic(ctx.Scene(), canvas, true);
  EXPECT_EQ(r.TextWidth, 12);
  EXPECT_EQ(r.TextHeight, 13);
  // Beside a vertical part the label widens the extent by its width and 2 more pixels. At 13 high
  // it fits within the 39 of the symbol, so the vertical bounds stay.
  EXPECT_EQ(e, (DrawingExtent{88, 81, 88 + 25 + 12 + 2, 81 + 39}));

  ctx.Options.ShowValues = true;
  canvas.lineHeight = 25;  // two lines, 50 high: 11 above and below the symbol
  const DrawingExtent tall = RedrawSchematic(ctx.Scene(), canvas, true);
  // The label is 50 - 39 = 11 higher than the symbol. Half of that is 5.5, which counts as 5 on
  // each side.
  EXPECT_EQ(tall.MinY, 81 - 5);
  EXPECT_EQ(tall.MaxY, 81 + 39 + 5);
}

TEST_F(Redraw, NodeNamesFollowTheOptionAndGroundIsZero) {
  TwoResistors();
  b.Wire(R0().Pins.Item("+"), R1().Pins.Item("-"));
  RedrawSchematic(ctx.Scene(), canvas, true);
  // The name would be at x 74, while the empty labels start at 45 and 117, so this prefix picks
  // out the name alone.
  EXPECT_THAT(canvas.Calls("Text 7"), IsEmpty());

  ctx.Options.ShowNodeNames = true;
  canvas.calls.clear();
  RedrawSchematic(ctx.Scene(), canvas, true);
  EXPECT_THAT(canvas.Calls("Text 74"), ElementsAre("Text 74,27 \"v0\" black"));

  clsPart& gnd = b.Add("GND", 16, 96);              // pin at (16, 88)
  b.Wire(gnd.Pins.Item("G"), R0().Pins.Item("-"));  // longest leg (28, 88) - (28, 40)
  canvas.calls.clear();
  RedrawSchematic(ctx.Scene(), canvas, true);
  // The leg at x 28 is 48 long against 12 for the other one. The name stands 4 pixels to its
  // right, centred at y = (40 + 88 - 13) / 2 = 57.5.
  EXPECT_THAT(canvas.Calls("Text 32"), ElementsAre("Text 32,57.5 \"0\" black"));
  EXPECT_EQ(NodeVoltageName(*gnd.Pins.Item("G").Node(), ctx.Parts()), "0");
  // Grounding R0's "-" leaves the node at its other end with its own name.
  EXPECT_EQ(NodeVoltageName(*R1().Pins.Item("-").Node(), ctx.Parts()), "v0");
}

// One wire from the "+" pin of a first resistor to a second one. The rotation also decides where
// the second stands and which of its pins is wired, so it has to change together with the
// waypoints.
struct NodeNameCase {
  std::vector<Point> waypoints;
  int rotation;  // of the second resistor, centred at (100, 200) or (156, 40)
  double charWidth, lineHeight;
  const char* text;
  DrawingExtent extent;
};

TEST(DrawNodeName, SitsBesideTheLongestSegmentAndRoundsItsBoundsHalfToEven) {
  // In the first case the top 104.5 becomes 104 and the bottom 119.5 becomes 120. In the second,
  // 92.5 and 26.5 become 92 and 26, and the right edge 107.5 becomes 108.
  const NodeNameCase cases[] = {
      // (60, 40) - (100, 40) - (100, 184): right of the vertical leg, y = (40 + 184 - 15) / 2.
      {{{100, 40}}, 90, 6.5, 15, "Text 104,104.5 \"v0\" black", {300, 104, 117, 120}},
      // (60, 40) - (140, 40): above it, x = (60 + 140 - 15) / 2 and y = 40 - 13.5.
      {{}, 0, 7.5, 13.5, "Text 92.5,26.5 \"v0\" black", {92, 26, 108, 0}},
  };
  for (const NodeNameCase& c : cases) {
    Session ctx;
    test::Builder b(ctx);
    clsPart& left = b.Add("R", 44, 40);
    clsPart& right = c.rotation ? b.Add("R", 100, 200, 90) : b.Add("R", 156, 40);
    clsBranch* wire =
        b.Wire(left.Pins.Item("+"), right.Pins.Item(c.rotation ? "+" : "-"), c.waypoints);
    ASSERT_NE(wire, nullptr);
    test::RecordingCanvas canvas;
    canvas.charWidth = c.charWidth;
    canvas.lineHeight = c.lineHeight;
    // Starting from an empty extent shows which bounds a name touches: beside a vertical leg MinX
    // stays at 300, and above a horizontal one MaxY stays at 0.
    DrawingExtent e = DrawingExtent::Empty(300, 300);
    DrawNodeName(ctx.Scene(), canvas, *wire->Node, e);
    EXPECT_THAT(canvas.calls, ElementsAre(c.text));
    EXPECT_EQ(e, c.extent) << c.text;
  }
}

TEST(DrawNodeName, ForASelectedNodeOnlySelectedBranchesCompete) {
  Session ctx;
  test::Builder b(ctx);
  clsPart& r0 = b.Add("R", 44, 40);
  clsPart& r1 = b.Add("R", 300, 40);
  b.Add("R", 44, 120);
  clsBranch* longWire = b.Wire(r0.Pins.Item("+"), r1.Pins.Item("-"));
  clsBranch* shortWire = b.WireToSegment(ctx.Parts().Item("R2").Pins.Item("+"),
                                         longWire->Wires.Item(1), {80, 40}, {{80, 120}});
  ASSERT_NE(shortWire, nullptr);
  clsNode& node = *shortWire->Node;
  // The selected leg is 80 long and the unselected run 204, so choosing among all branches would
  // put the name above the run. On the leg it is centred at y = (40 + 120 - 13) / 2 = 73.5.
  node.Selected = true;
  shortWire->Selected = true;
  ctx.Editor().HasSelection = true;
  test::RecordingCanvas canvas;
  DrawingExtent e = DrawingExtent::Empty(300, 300);
  DrawNodeName(ctx.Scene(), canvas, node, e);
  // Its vertical leg (80, 120) - (80, 40), not the longer unselected run (80, 40) - (284, 40).
  EXPECT_THAT(canvas.calls, ElementsAre("Text 84,73.5 \"v0\" black"));
}

TEST(DrawGrid, CopiesTheFirstDotAcrossAndDownIntoTheBackground) {
  test::RecordingCanvas canvas(40, 24);
  DrawGrid(canvas, false);
  EXPECT_THAT(canvas.calls, IsEmpty());
  // One dot is set, its 8 x 1 strip is copied across the 40 pixels, and the finished 40 x 8 row is
  // then copied down the 24. The row must be complete before it is copied, or the lower rows would
  // lack dots.
  DrawGrid(canvas, true);
  EXPECT_THAT(canvas.calls,
              ElementsAre("SetPixel 0,0 grey", "CopyBlock 0,0,8,1,8,0", "CopyBlock 0,0,8,1,16,0",
                          "CopyBlock 0,0,8,1,24,0", "CopyBlock 0,0,8,1,32,0",
                          "CopyBlock 0,0,40,8,0,8", "CopyBlock 0,0,40,8,0,16", "KeepAsBackground"));
}

TEST(CanvasView, DrawsNewSegmentsInBlueAndKeepsTheLastExtent) {
  Session ctx;
  test::RecordingCanvas canvas;
  CanvasView view(ctx, canvas);
  ctx.SetViewHooks(&view);
  test::Builder b(ctx);
  clsPart& r0 = b.Add("R", 44, 40);
  clsPart& r1 = b.Add("R", 116, 80);
  canvas.calls.clear();
  b.Wire(r0.Pins.Item("+"), r1.Pins.Item("-"));
  // These lines come from the wiring itself, before any redraw, and end at the stored 100 rather
  // than at 101.
  EXPECT_THAT(canvas.Calls("Line"),
              ElementsAre("Line 60,40,100,40 blue", "Line 100,40,100,80 blue"));

  const DrawingExtent& e = view.Redraw(false);
  EXPECT_EQ(&e, &view.Extent());
  EXPECT_FALSE(e.IsEmpty());
  // The view is destroyed before the session, so it is unhooked first.
  ctx.SetViewHooks(nullptr);
}

}  // namespace
}  // namespace kes
