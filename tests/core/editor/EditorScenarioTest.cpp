#include "app/SessionAnalysis.h"
#include "editor/EditorFixture.h"
#include "fileformat/CircuitModelIO.h"

namespace kes::test {
namespace {

std::vector<Point> Points(const clsBranch& b) {
  std::vector<Point> out;
  for (const clsWire& w : b.Wires) {
    if (out.empty()) out.push_back({w.X1, w.Y1});
    out.push_back({w.X2, w.Y2});
  }
  return out;
}

using Scenario = EditorTest;

TEST_F(Scenario, DroppedResistorSnapsItsCentreToTheGrid) {
  clsPart* r = Drop("R", 100, 100);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Key, "R0");
  EXPECT_EQ(r->Left, 85);
  EXPECT_EQ(r->Top, 92);
  EXPECT_EQ(PinPos("R0", "-"), (Point{88, 104}));
  EXPECT_EQ(PinPos("R0", "+"), (Point{120, 104}));
  EXPECT_FALSE(view.dragImageVisible);
  EXPECT_EQ(view.pointer, PointerShape::Arrow);
}

TEST_F(Scenario, WireFromPinToPinMakesOneNode) {
  Drop("R", 100, 100);
  Drop("R", 200, 100);
  ClickPin("R0", "+");
  EXPECT_TRUE(ctx.Editor().DrawingWire);
  EXPECT_TRUE(view.Shown(Overlay::TempWire));
  ClickPin("R1", "-");
  EXPECT_FALSE(ctx.Editor().DrawingWire);
  EXPECT_FALSE(view.Shown(Overlay::TempWire));
  ASSERT_EQ(ctx.Nodes().Count(), 1);
  clsNode& v0 = ctx.Nodes().Item(1);
  EXPECT_EQ(v0.Key, "v0");
  ASSERT_EQ(v0.Branches.Count(), 1);
  clsBranch& b = v0.Branches.Item(1);
  EXPECT_EQ(b.StartPin(), &PinOf("R0", "+"));
  EXPECT_EQ(b.EndPin(), &PinOf("R1", "-"));
  EXPECT_EQ(Points(b), (std::vector<Point>{{120, 104}, {184, 104}}));
  ExpectSound();
}

// R0 and R1 in a row, wired; a ground below the middle joined to the wire.
TEST_F(Scenario, JoinInTheMiddleOfAWireInsertsADot) {
  Drop("R", 100, 100);
  Drop("R", 200, 100);
  ClickPin("R0", "+");
  ClickPin("R1", "-");
  clsPart* g = Drop("GND", 152, 200);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(PinPos("GND0", "G"), (Point{152, 192}));
  ClickPin("GND0", "G");
  Move(152, 106);
  ASSERT_TRUE(view.Shown(Overlay::TempDot));
  EXPECT_EQ(view.Shape(Overlay::TempDot).left, 148);
  EXPECT_EQ(view.Shape(Overlay::TempDot).top, 100);
  Click(152, 106);
  EXPECT_FALSE(ctx.Editor().DrawingWire);
  EXPECT_FALSE(view.Shown(Overlay::TempDot));

  clsPart& dot = PartNamed("DOT0");
  EXPECT_EQ(dot.Left, 140);
  EXPECT_EQ(dot.Top, 92);
  ASSERT_EQ(ctx.Nodes().Count(), 1);
  clsNode& v0 = ctx.Nodes().Item(1);
  ASSERT_EQ(v0.Branches.Count(), 3);
  // The old branch now runs from the dot's right pin to R1; the new half from R0 to its left pin.
  clsBranch& old = v0.Branches.Item(1);
  EXPECT_EQ(old.StartPin(), &dot.Pins.Item("1"));
  EXPECT_EQ(old.EndPin(), &PinOf("R1", "-"));
  EXPECT_EQ(Points(old), (std::vector<Point>{{152, 104}, {184, 104}}));
  clsBranch& half = v0.Branches.Item(2);
  EXPECT_EQ(half.StartPin(), &PinOf("R0", "+"));
  EXPECT_EQ(half.EndPin(), &dot.Pins.Item("3"));
  EXPECT_EQ(Points(half), (std::vector<Point>{{120, 104}, {152, 104}}));
  clsBranch& ground = v0.Branches.Item(3);
  EXPECT_EQ(ground.StartPin(), &PinOf("GND0", "G"));
  EXPECT_EQ(ground.EndPin(), &dot.Pins.Item("4"));
  EXPECT_EQ(Points(ground), (std::vector<Point>{{152, 192}, {152, 104}}));
  ExpectSound();
}

// R0 wired to R1 below and to the right: the wire bends at (184, 104). A source above and to the
// right joins at the bend.
TEST_F(Scenario, JoinAtABendUsesTheCornerAndItsFreeSide) {
  Drop("R", 100, 100);
  Drop("R", 200, 200);
  ClickPin("R0", "+");
  ClickPin("R1", "-");
  clsBranch& first = ctx.Nodes().Item(1).Branches.Item(1);
  EXPECT_EQ(Points(first), (std::vector<Point>{{120, 104}, {184, 104}, {184, 200}}));
  Drop("VDC", 240, 40);
  EXPECT_EQ(PinPos("VDC0", "-"), (Point{240, 56}));
  ClickPin("VDC0", "-");
  Move(186, 103);
  ASSERT_TRUE(std::holds_alternative<clsCorner>(ctx.Editor().ObjUnderMouse));
  EXPECT_EQ(view.Shape(Overlay::TempDot).left, 180);
  EXPECT_EQ(view.Shape(Overlay::TempDot).top, 100);
  Click(186, 103);
  EXPECT_FALSE(ctx.Editor().DrawingWire);

  clsPart& dot = PartNamed("DOT0");
  EXPECT_EQ(dot.Left, 172);
  EXPECT_EQ(dot.Top, 92);
  clsNode& v0 = ctx.Nodes().Item(1);
  ASSERT_EQ(v0.Branches.Count(), 3);
  clsBranch& src = v0.Branches.Item(3);
  EXPECT_EQ(src.StartPin(), &PinOf("VDC0", "-"));
  EXPECT_EQ(src.EndPin(), &dot.Pins.Item("1"));
  EXPECT_EQ(Points(src), (std::vector<Point>{{240, 56}, {240, 104}, {184, 104}}));
  // The halves of the bent wire use the pins facing their segments: left and bottom.
  EXPECT_EQ(v0.Branches.Item(2).EndPin(), &dot.Pins.Item("3"));
  EXPECT_EQ(v0.Branches.Item(1).StartPin(), &dot.Pins.Item("4"));
  ExpectSound();
}

TEST_F(Scenario, WaypointsShapeTheWireAndMergeStraightRuns) {
  Drop("R", 100, 100);
  Drop("R", 300, 200);
  ClickPin("R0", "+");
  Click(160, 104);
  Click(160, 150);
  ClickPin("R1", "-");
  clsBranch& b = ctx.Nodes().Item(1).Branches.Item(1);
  EXPECT_EQ(Points(b), (std::vector<Point>{{120, 104}, {160, 104}, {160, 200}, {288, 200}}));
  // The leg from the waypoint (160, 150) goes on downward first, merged into the last segment.
  EXPECT_EQ(b.Wires.Count(), 3);
  ExpectSound();
}

TEST_F(Scenario, DeleteRotateFlipAndRenameThroughTheMenuAndDialog) {
  Drop("R", 100, 100);
  Drop("NPN", 200, 100);
  Drop("R", 100, 200);
  ClickPin("R0", "+");
  ClickPin("R1", "-");

  // A wired part turns too.
  RightClick(100, 100, std::nullopt);
  ASSERT_EQ(view.menus.size(), 1u);
  EXPECT_EQ(view.menus[0], (MenuEnabled{true, true, true, true}));

  RightClick(200, 100, MenuCommand::Rotate);
  EXPECT_EQ(PartNamed("NPN0").Rotation(), 180);
  RightClick(200, 100, MenuCommand::FlipH);
  EXPECT_TRUE(PartNamed("NPN0").Flipped());

  view.onDialog = [](PropertiesModel& m) {
    m.name = "  Rload ";
    m.rows[0].text = "4700";
    EXPECT_TRUE(m.Confirm());
  };
  Move(100, 200);
  editor.DoubleClick();
  EXPECT_EQ(view.dialogs, 1);
  ASSERT_NE(ctx.Parts().Find("Rload"), nullptr);
  EXPECT_EQ(ctx.Parts().Find("Rload")->Values.Item("resistance").Value, "4700");

  // Deleting the wire from the menu takes the whole branch and its node, without a question.
  RightClick(120, 150, MenuCommand::Delete);
  EXPECT_EQ(ctx.Nodes().Count(), 0);
  EXPECT_FALSE(PinOf("R0", "+").Connected());
  EXPECT_TRUE(messages.shown.empty());
  RightClick(200, 100, MenuCommand::Delete);
  EXPECT_EQ(ctx.Parts().Find("NPN0"), nullptr);
  ExpectSound();
}

TEST_F(Scenario, RubberBandSelectsWhatItCrossesAndEraseTakesTheSelection) {
  Drop("R", 100, 100);
  Drop("R", 200, 100);
  Drop("R", 100, 300);
  ClickPin("R0", "+");
  ClickPin("R1", "-");
  Press(150, 80);
  Move(160, 110, kLeftButton);
  EXPECT_TRUE(view.Shown(Overlay::SelectBorder));
  Release(160, 110);
  EXPECT_FALSE(view.Shown(Overlay::SelectBorder));
  EXPECT_TRUE(ctx.Editor().HasSelection);
  EXPECT_TRUE(ctx.Nodes().Item(1).Branches.Item(1).Selected);
  EXPECT_FALSE(PartNamed("R0").Selected);
  EXPECT_EQ(view.eraseCaption, "<MainForm_BtnEraseSelectedObjects>");

  editor.CanvasKeyDown(kKeyDelete, 0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "<MsgBox_DeleteObjects_Prompt>");
  EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(ctx.Nodes().Count(), 0);
  EXPECT_EQ(ctx.Parts().Count(), 3);
  EXPECT_FALSE(ctx.Editor().HasSelection);
  EXPECT_EQ(view.eraseCaption, "<MainForm_BtnEraseFullCircuit>");

  // With nothing selected the button erases everything, after its own question.
  messages.answers.push_back(MsgAnswer::No);
  editor.Erase();
  EXPECT_EQ(ctx.Parts().Count(), 3);
  editor.Erase();
  EXPECT_EQ(messages.shown.back().text, "<MsgBox_DeleteFullCircuit_Prompt>");
  EXPECT_EQ(ctx.Parts().Count(), 0);
  EXPECT_FALSE(ctx.DeleteEnabled());
  ExpectSound();
}

TEST_F(Scenario, MovingAnUnwiredPartFollowsTheGridAndLandsOnTheLastFreePlace) {
  Drop("R", 100, 100);
  Drop("R", 200, 100);
  Drag(100, 100, {{130, 140}, {150, 150}});
  EXPECT_EQ(PartNamed("R0").Left, 152 - 19);
  EXPECT_EQ(PartNamed("R0").Top, 152 - 12);
  EXPECT_TRUE(PartNamed("R0").Visible());
  EXPECT_FALSE(view.dragImageVisible);
  // Onto R1: refused with the no-drop pointer; the release keeps the last free place.
  Drag(152, 152, {{176, 152}, {200, 104}});
  EXPECT_EQ(PartNamed("R0").Left, 176 - 19);
  EXPECT_EQ(PartNamed("R0").Top, 152 - 12);
  EXPECT_EQ(view.pointer, PointerShape::Arrow);
}

// Each node as "key: part.pin-part.pin, ..." in branch order.
std::vector<std::string> NodesOf(const Session& ctx) {
  std::vector<std::string> out;
  for (const clsNode& n : ctx.Nodes()) {
    std::string s = n.Key + ":";
    for (const clsBranch& b : n.Branches) {
      s += " " + b.StartPin()->Part->Key + "." + b.StartPin()->Key + "-" + b.EndPin()->Part->Key +
           "." + b.EndPin()->Key;
    }
    out.push_back(s);
  }
  return out;
}

// The divider of the analysis examples, drawn from an empty schematic: a source VDC0 between v0
// and a ground, R0 from v0 to v1, R1 from v1 to another ground.
TEST_F(Scenario, DividerDrawnFromThePalette) {
  ASSERT_NE(Drop("VDC", 64, 160), nullptr);
  ASSERT_NE(Drop("R", 160, 104), nullptr);
  ASSERT_NE(Drop("R", 264, 104), nullptr);
  ASSERT_NE(Drop("GND", 344, 160), nullptr);
  ASSERT_NE(Drop("GND", 64, 240), nullptr);
  std::vector<std::string> keys;
  for (const clsPart& p : ctx.Parts()) keys.push_back(p.Key);
  EXPECT_EQ(keys, (std::vector<std::string>{"VDC0", "R0", "R1", "GND0", "GND1"}));

  ClickPin("VDC0", "+");
  ClickPin("R0", "-");
  ClickPin("R0", "+");
  ClickPin("R1", "-");
  ClickPin("R1", "+");
  ClickPin("GND0", "G");
  ClickPin("VDC0", "-");
  ClickPin("GND1", "G");
  EXPECT_EQ(NodesOf(ctx), (std::vector<std::string>{"v0: VDC0.+-R0.-", "v1: R0.+-R1.-",
                                                    "v2: R1.+-GND0.G", "v3: VDC0.--GND1.G"}));
  EXPECT_EQ(Points(ctx.Nodes().Item("v0").Branches.Item(1)),
            (std::vector<Point>{{64, 144}, {64, 104}, {144, 104}}));
  EXPECT_EQ(Points(ctx.Nodes().Item("v2").Branches.Item(1)),
            (std::vector<Point>{{280, 104}, {344, 104}, {344, 152}}));
  ExpectSound();

  AnalysisResult r = ExtractEquations(ctx);
  ASSERT_TRUE(r.Completed()) << r.stopMessage.text;
  EXPECT_EQ(r.code,
            "clear all\r\n"
            "syms s t v0 v1 VDC0 R0 R1 \r\n"
            "eq_v0 = 'v0 - 0 = VDC0/s';\r\n"
            "eq_v1 = '(v0 - v1)/R0 - (v1 - 0)/R1 = 0';\r\n"
            "eq_v1 = subs(eq_v1, v0, solve(eq_v0, v0), 0);\r\n"
            "eq_v0 = subs(eq_v0, v1, solve(eq_v1, v1), 0);\r\n"
            "v0 = solve(eq_v0, v0);\r\n"
            "v1 = solve(eq_v1, v1);\r\n"
            "v0 = maple('convert', v0, 'parfrac', s)\r\n"
            "v1 = maple('convert', v1, 'parfrac', s)\r\n");
  EXPECT_EQ(r.equations, (std::vector<EquationItem>{{"v0", "v0 - 0 = VDC0/s"},
                                                    {"v1", "(v0 - v1)/R0 - (v1 - 0)/R1 = 0"}}));

  ctx.Mode = AnalysisMode::DC;
  r = ExtractEquations(ctx);
  ASSERT_FALSE(r.equations.empty());
  EXPECT_EQ(r.equations[0].equation, "v0 - 0 = VDC0");

  // A value typed into R0's dialog reaches the numeric equations.
  view.onDialog = [](PropertiesModel& m) {
    m.rows[0].text = "2200";
    EXPECT_TRUE(m.Confirm());
  };
  Move(160, 100);
  editor.DoubleClick();
  ctx.Mode = AnalysisMode::SDomain;
  ctx.Options.NumericResults = true;
  r = ExtractEquations(ctx);
  EXPECT_EQ(r.equations, (std::vector<EquationItem>{{"v0", "v0 - 0 = 1/s"},
                                                    {"v1", "(v0 - v1)/2200 - (v1 - 0)/1000 = 0"}}));
}

// The same divider with one ground: the source's minus pin joins the wire to the ground in its
// middle, through a junction dot. The equations do not change.
TEST_F(Scenario, DividerWithTheSourceJoinedToTheGroundWire) {
  Drop("VDC", 64, 160);
  Drop("R", 160, 104);
  Drop("R", 264, 104);
  Drop("GND", 344, 240);
  ClickPin("VDC0", "+");
  ClickPin("R0", "-");
  ClickPin("R0", "+");
  ClickPin("R1", "-");
  ClickPin("R1", "+");
  ClickPin("GND0", "G");
  ClickPin("VDC0", "-");
  Move(345, 200);
  ASSERT_TRUE(view.Shown(Overlay::TempDot));
  Click(345, 200);
  ASSERT_FALSE(ctx.Editor().DrawingWire);
  EXPECT_EQ(NodesOf(ctx),
            (std::vector<std::string>{"v0: VDC0.+-R0.-", "v1: R0.+-R1.-",
                                      "v2: DOT0.4-GND0.G R1.+-DOT0.2 VDC0.--DOT0.3"}));
  ExpectSound();

  AnalysisResult r = ExtractEquations(ctx);
  ASSERT_TRUE(r.Completed()) << r.stopMessage.text;
  EXPECT_EQ(r.equations, (std::vector<EquationItem>{{"v0", "v0 - 0 = VDC0/s"},
                                                    {"v1", "(v0 - v1)/R0 - (v1 - 0)/R1 = 0"}}));

  // Deleting the source's wire from the menu frees its pin; the dot keeps the ground wire.
  RightClick(200, 200, MenuCommand::Delete);
  EXPECT_EQ(ctx.Nodes().Item("v2").Branches.Count(), 2);
  EXPECT_FALSE(PinOf("VDC0", "-").Connected());
  ExpectSound();
}

// The divider of the scenario above, for moving and turning its wired parts: whatever the
// wires' new shapes, the nodes and the equations stay, and each action is one undo step.
class WiredDivider : public EditorTest {
 protected:
  void SetUp() override {
    Drop("VDC", 64, 160);
    Drop("R", 160, 104);
    Drop("R", 264, 104);
    Drop("GND", 344, 240);
    ClickPin("VDC0", "+");
    ClickPin("R0", "-");
    ClickPin("R0", "+");
    ClickPin("R1", "-");
    ClickPin("R1", "+");
    ClickPin("GND0", "G");
    ClickPin("VDC0", "-");
    Move(345, 200);
    Click(345, 200);
    ASSERT_FALSE(ctx.Editor().DrawingWire);
    nodes = NodesOf(ctx);
    equations = ExtractEquations(ctx).equations;
    ASSERT_EQ(equations.size(), 2u);
    steps = ctx.Document().StepCount();
  }
  // The circuit is the same as drawn, one step later; undoing that step gives back `before`.
  void ExpectSameCircuitOneStepLater(const CircuitDescription& before) {
    ExpectSound();
    EXPECT_EQ(NodesOf(ctx), nodes);
    EXPECT_EQ(ExtractEquations(ctx).equations, equations);
    EXPECT_EQ(ctx.Document().StepCount(), steps + 1);
    EXPECT_EQ(ctx.Document().UndoLabel().empty(), false);
    ASSERT_TRUE(ctx.Document().Undo());
    EXPECT_EQ(DescribeCircuit(ctx.Schematic()), before);
  }
  std::vector<std::string> nodes;
  std::vector<EquationItem> equations;
  std::size_t steps = 0;
};

TEST_F(WiredDivider, DraggingAWiredResistorKeepsItsWiresAndEquations) {
  const CircuitDescription before = DescribeCircuit(ctx.Schematic());
  const Point c = PartNamed("R1").Center();
  const Point farEnd = PinPos("R0", "+");
  Drag(c.X, c.Y, {{c.X + 8, c.Y + 30}, {c.X + 16, c.Y + 64}});
  EXPECT_EQ(PartNamed("R1").Center(), (Point{c.X + 16, c.Y + 64}));
  EXPECT_TRUE(PartNamed("R1").Visible());
  // The wire from R0 keeps its far end and reaches R1's pin where it now stands.
  const clsBranch& toR0 = *PinOf("R1", "-").Branch;
  EXPECT_EQ(Points(toR0).front(), farEnd);
  EXPECT_EQ(Points(toR0).back(), PinPos("R1", "-"));
  ExpectSameCircuitOneStepLater(before);
}

TEST_F(WiredDivider, TurningAWiredPartReroutesItsWires) {
  const CircuitDescription before = DescribeCircuit(ctx.Schematic());
  const Point c = PartNamed("R0").Center();
  Move(c.X, c.Y);
  EXPECT_TRUE(editor.CanvasKeyDown(kKeyR, 0));
  EXPECT_EQ(PartNamed("R0").Rotation(), 90);
  ExpectSameCircuitOneStepLater(before);
  // Y mirrors the source across its axis: a half turn, both pins on the other side.
  const Point source = PartNamed("VDC0").Center();
  Move(source.X, source.Y);
  EXPECT_TRUE(editor.CanvasKeyDown(kKeyY, 0));
  EXPECT_EQ(PartNamed("VDC0").Rotation(), 270);
  ExpectSameCircuitOneStepLater(before);
}

TEST_F(WiredDivider, ARubberBandSelectionMovesAsAWhole) {
  const CircuitDescription before = DescribeCircuit(ctx.Schematic());
  Press(130, 80);
  Move(300, 130, kLeftButton);
  Release(300, 130);
  ASSERT_TRUE(PartNamed("R0").Selected && PartNamed("R1").Selected);
  ASSERT_FALSE(PartNamed("VDC0").Selected);
  const Point r0 = PartNamed("R0").Center(), r1 = PartNamed("R1").Center();
  const std::vector<Point> between = Points(*PinOf("R0", "+").Branch);
  Drag(r1.X, r1.Y, {{r1.X + 20, r1.Y + 20}, {r1.X + 40, r1.Y + 36}});
  EXPECT_EQ(PartNamed("R0").Center(), (Point{r0.X + 40, r0.Y + 40}));
  EXPECT_EQ(PartNamed("R1").Center(), (Point{r1.X + 40, r1.Y + 40}));
  // The wire inside the selection is shifted as it was; the ones leaving it are re-routed.
  std::vector<Point> shifted;
  for (Point p : between) shifted.push_back({p.X + 40, p.Y + 40});
  EXPECT_EQ(Points(*PinOf("R0", "+").Branch), shifted);
  EXPECT_FALSE(view.Shown(Overlay::PartBorder));
  ExpectSameCircuitOneStepLater(before);
}

TEST_F(WiredDivider, AMoveOfTheSelectionOntoAPartIsRefused) {
  Press(130, 80);
  Move(300, 130, kLeftButton);
  Release(300, 130);
  const std::string before = DumpModel(ctx);
  const Point r0 = PartNamed("R0").Center(), source = PartNamed("VDC0").Center();
  Drag(r0.X, r0.Y, {{source.X, source.Y}});
  EXPECT_EQ(view.pointer, PointerShape::Arrow);
  EXPECT_EQ(DumpModel(ctx), before);
  EXPECT_EQ(ctx.Document().StepCount(), steps);
}

TEST_F(WiredDivider, ClicksSelectAndDeleteRemovesTheSelection) {
  const Point r0 = PartNamed("R0").Center(), r1 = PartNamed("R1").Center();
  Click(r0.X, r0.Y);
  EXPECT_TRUE(PartNamed("R0").Selected);
  Move(r1.X, r1.Y);
  editor.MouseDown(kLeftButton, kCtrlMask, r1.X, r1.Y);
  editor.MouseUp(kLeftButton, kCtrlMask, r1.X, r1.Y);
  EXPECT_TRUE(PartNamed("R0").Selected && PartNamed("R1").Selected);
  // A plain click on a part of the selection keeps only that part.
  Click(r0.X, r0.Y);
  EXPECT_TRUE(PartNamed("R0").Selected);
  EXPECT_FALSE(PartNamed("R1").Selected);
  // A click on a wire selects its branch.
  const Point mid = Points(*PinOf("VDC0", "+").Branch)[1];
  Click(mid.X, mid.Y);
  EXPECT_FALSE(PartNamed("R0").Selected);
  EXPECT_TRUE(PinOf("VDC0", "+").Branch->Selected);
  Move(500, 380);
  messages.answers = {MsgAnswer::Yes};
  EXPECT_TRUE(editor.CanvasKeyDown(kKeyDelete, 0));
  EXPECT_FALSE(PinOf("VDC0", "+").Connected());
  EXPECT_EQ(ctx.Parts().Count(), 5);
  ExpectSound();

  EXPECT_TRUE(editor.CanvasKeyDown(kKeyA, kCtrlMask));
  for (const clsPart& p : ctx.Parts()) EXPECT_TRUE(p.Selected) << p.Key;
  messages.answers = {MsgAnswer::Yes};
  EXPECT_TRUE(editor.CanvasKeyDown(kKeyDelete, 0));
  EXPECT_EQ(ctx.Parts().Count(), 0);
}

TEST_F(Scenario, FinishingAWireOnAUsedPinJoinsItsWireWithADot) {
  Drop("R", 100, 100);
  Drop("R", 200, 100);
  Drop("VDC", 200, 240);
  ClickPin("R0", "+");
  ClickPin("R1", "-");
  ClickPin("VDC0", "+");
  ClickPin("R1", "-");
  EXPECT_FALSE(ctx.Editor().DrawingWire);
  ASSERT_NE(ctx.Parts().Find("DOT0"), nullptr);
  EXPECT_EQ(NodesOf(ctx), (std::vector<std::string>{"v0: DOT0.1-R1.- R0.+-DOT0.3 VDC0.+-DOT0.4"}));
  ExpectSound();
  // The body of a part finishes nothing; a used pin of the wire's own node is refused. The
  // status bar says why each time.
  ClickPin("DOT0", "2");
  ASSERT_TRUE(ctx.Editor().DrawingWire);
  const Point source = PartNamed("VDC0").Center();
  Click(source.X, source.Y);
  EXPECT_EQ(view.status[0], "<Status_WireNeedsPin>");
  ClickPin("R1", "-");
  EXPECT_EQ(view.status[0], "<Status_WireSameNode>");
  EXPECT_TRUE(ctx.Editor().DrawingWire);
}

}  // namespace
}  // namespace kes::test
