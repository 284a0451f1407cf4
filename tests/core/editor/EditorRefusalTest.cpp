#include "editor/EditorFixture.h"
#include "editor/Occupancy.h"

namespace kes::test {
namespace {

class Refusal : public EditorTest {
 protected:
  // R0 and R1 in a row wired together, two grounds joined to the wire (DOT0 at x 152, DOT1 at
  // x 168); every part in node v0.
  void BuildRowWithTwoDots() {
    Drop("R", 100, 100);
    Drop("R", 232, 100);
    ClickPin("R0", "+");
    ClickPin("R1", "-");
    Drop("GND", 144, 200);
    Drop("GND", 176, 200);
    ClickPin("GND0", "G");
    Click(144, 105);
    ClickPin("GND1", "G");
    Click(176, 105);
    ASSERT_EQ(ctx.Nodes().Count(), 1);
    ASSERT_NE(ctx.Parts().Find("DOT1"), nullptr);
  }
};

TEST_F(Refusal, AWiredPinStartsNoWireAndSaysWhy) {
  Drop("R", 100, 100);
  Drop("R", 200, 100);
  ClickPin("R0", "+");
  ClickPin("R1", "-");
  std::string before = DumpModel(ctx);
  ClickPin("R0", "+");
  EXPECT_FALSE(ctx.Editor().DrawingWire);
  EXPECT_EQ(view.status[0], "<Status_PinInUse>");
  EXPECT_EQ(DumpModel(ctx), before);
}

TEST_F(Refusal, AWiredPartMovedOntoAPartStaysWhereItWas) {
  Drop("R", 100, 100);
  Drop("R", 200, 100);
  Drop("C", 100, 200);
  ClickPin("R0", "+");
  ClickPin("R1", "-");
  std::string before = DumpModel(ctx);
  Drag(100, 100, {{100, 200}});
  EXPECT_EQ(DumpModel(ctx), before);
  ExpectSound();
}

TEST_F(Refusal, WireMayNotEndOnItsOwnDotOrNode) {
  BuildRowWithTwoDots();
  std::string before = DumpModel(ctx);
  clsPart& dot0 = PartNamed("DOT0");
  Point free0 = dot0.Pins.Item("2").CanvasPosition();
  Click(free0.X, free0.Y);
  ASSERT_TRUE(ctx.Editor().DrawingWire);
  // Its own dot: refused with the no-drop pointer.
  Point own = dot0.Pins.Item("1").CanvasPosition();
  Press(own.X, own.Y);
  EXPECT_EQ(view.pointer, PointerShape::NoDrop);
  Release(own.X, own.Y);
  // A free pin of another dot of the same node.
  Point other = PartNamed("DOT1").Pins.Item("2").CanvasPosition();
  Press(other.X, other.Y);
  EXPECT_EQ(view.pointer, PointerShape::NoDrop);
  Release(other.X, other.Y);
  // A wire of its own node: the join is offered but the click does nothing.
  Move(128, 105);
  EXPECT_TRUE(view.Shown(Overlay::TempDot));
  Click(128, 105);
  EXPECT_TRUE(ctx.Editor().DrawingWire);
  EXPECT_EQ(view.status[0], "<Status_WireSameNode>");
  EXPECT_EQ(ctx.Editing().WireInProgress()->Wires.Count(), 1);  // only the stub out of the dot
  editor.WindowKeyDown(kKeyEscape, 0);
  EXPECT_FALSE(ctx.Editor().DrawingWire);
  EXPECT_FALSE(view.Shown(Overlay::TempWire));
  EXPECT_EQ(DumpModel(ctx), before);
  ExpectSound();
}

// A wire ended on a segment straight above its last bend, through the ground pin under that
// segment, would run its last leg along the segment: it does not finish, and says why.
TEST_F(Refusal, AJoinAlongTheWireSaysWhyItIsRefused) {
  Drop("R", 100, 100);
  Drop("GND", 300, 240);
  Drop("R", 160, 360);
  ClickPin("GND0", "G");
  ClickPin("R0", "+");
  const std::string before = DumpModel(ctx);
  const Point g = PartNamed("GND0").Pins.Item("G").CanvasPosition();
  ClickPin("R1", "+");
  Click(g.X, g.Y + 64);
  Move(g.X, g.Y - 24);
  Click(g.X, g.Y - 24);
  EXPECT_TRUE(ctx.Editor().DrawingWire);
  EXPECT_EQ(view.status[0], "<Status_WireAlongWire>");
  // Beside the segment the join is served.
  Click(g.X + 48, g.Y + 64);
  Move(g.X, g.Y - 24);
  Click(g.X, g.Y - 24);
  EXPECT_FALSE(ctx.Editor().DrawingWire);
  EXPECT_NE(DumpModel(ctx), before);
  ExpectSound();
}

TEST_F(Refusal, EscapeLeavesTheModelAsBeforeTheWire) {
  Drop("R", 100, 100);
  Drop("R", 300, 300);
  std::string before = DumpModel(ctx);
  ClickPin("R0", "+");
  Click(200, 104);
  Click(200, 250);
  ASSERT_EQ(ctx.Editing().WireInProgress()->Wires.Count(), 2);
  EXPECT_TRUE(editor.WindowKeyDown(kKeyEscape, 0));
  EXPECT_EQ(DumpModel(ctx), before);
  EXPECT_FALSE(PinOf("R0", "+").Connected());
  EXPECT_FALSE(editor.WindowKeyDown(kKeyEscape, 0));
  ExpectSound();
}

TEST_F(Refusal, EraseWhileDrawingDropsTheWireFirst) {
  Drop("R", 100, 100);
  ClickPin("R0", "+");
  Click(200, 104);
  messages.answers.push_back(MsgAnswer::No);
  editor.Erase();
  EXPECT_TRUE(ctx.Editor().DrawingWire);
  editor.Erase();
  EXPECT_FALSE(ctx.Editor().DrawingWire);
  EXPECT_EQ(ctx.Editing().WireInProgress(), nullptr);
  EXPECT_EQ(ctx.Parts().Count(), 0);
  ExpectSound();
}

TEST_F(Refusal, WireToItsOwnOtherPinJoinsTheTwoPins) {
  Drop("R", 100, 100);
  ClickPin("R0", "+");
  ClickPin("R0", "-");
  ASSERT_EQ(ctx.Nodes().Count(), 1);
  EXPECT_EQ(PinOf("R0", "+").Node(), PinOf("R0", "-").Node());
  ExpectSound();
}

TEST_F(Refusal, DropOnAPartOrTooNearAWireCreatesNothing) {
  Drop("R", 100, 100);
  Drop("R", 200, 100);
  ClickPin("R0", "+");
  ClickPin("R1", "-");
  EXPECT_EQ(Drop("R", 104, 108), nullptr);
  EXPECT_EQ(view.pointer, PointerShape::Arrow);
  EXPECT_EQ(Drop("C", 152, 112), nullptr);  // across the wire
  // A free place on the way does not help when the release is over a refused one.
  PaletteDragTo("R", {{WindowX(300), WindowY(300)}, {WindowX(104), WindowY(100)}});
  EXPECT_EQ(ctx.Parts().Count(), 2);
  EXPECT_NE(Drop("C", 152, 120), nullptr);  // its top 4 pixels below the wire
}

TEST_F(Refusal, ReleaseOnThePaletteCreatesNothing) {
  const PaletteEntry* box = PaletteBox(8);
  editor.PalettePress(box->index, kLeftButton, 5, 5);
  EXPECT_TRUE(view.dragImageVisible);
  EXPECT_EQ(view.dragImage.partClass, "R");
  EXPECT_EQ(view.dragLeft, box->left + 5 + 1 - 19);
  editor.PaletteMove(box->index, kLeftButton, 10, 6);
  editor.PaletteRelease(box->index, kLeftButton, 10, 6);
  EXPECT_FALSE(view.dragImageVisible);
  EXPECT_EQ(ctx.Parts().Count(), 0);
}

struct OccupancyCase {
  const char* name;
  Rect rect;
  bool occupied;
};

class Occupancy : public EditorTest, public ::testing::WithParamInterface<OccupancyCase> {};

// A resistor at (85, 92)-(123, 116) and a wire from (216, 24) down to (216, 200).
TEST_P(Occupancy, AgainstPartsAndWires) {
  Drop("R", 100, 100);
  Drop("R", 200, 200);
  Drop("R", 200, 20);
  ClickPin("R2", "+");
  ClickPin("R1", "+");
  const OccupancyCase& c = GetParam();
  EXPECT_EQ(AreaOccupied(ctx.Editing(), c.rect), c.occupied);
}

const OccupancyCase kOccupancy[] = {
    {"SharedColumnWithPart", Rect::FromEdges(123, 92, 150, 116), false},
    {"OneColumnIntoPart", Rect::FromEdges(122, 92, 150, 116), true},
    {"SharedRowWithPart", Rect::FromEdges(85, 116, 123, 140), false},
    {"EdgeThreeLeftOfWire", Rect::FromEdges(150, 60, 213, 80), false},
    {"EdgeTwoLeftOfWire", Rect::FromEdges(150, 60, 214, 80), true},
    {"EdgeTwoRightOfWire", Rect::FromEdges(218, 60, 260, 80), true},
    {"EdgeThreeRightOfWire", Rect::FromEdges(219, 60, 260, 80), false},
};
INSTANTIATE_TEST_SUITE_P(Rects, Occupancy, ::testing::ValuesIn(kOccupancy),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(EditorTest, HiddenPartDoesNotOccupy) {
  clsPart* r = Drop("R", 100, 100);
  r->Visible(false);
  EXPECT_FALSE(AreaOccupied(ctx.Editing(), MakeRect(90, 95, 10, 10)));
  r->Visible(true);
  EXPECT_TRUE(AreaOccupied(ctx.Editing(), MakeRect(90, 95, 10, 10)));
}

}  // namespace
}  // namespace kes::test
