// Faults the fuzzers found, each kept as the small input that showed it.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "editor/EditorFixture.h"
#include "fileformat/CircuitJson.h"
#include "fileformat/CircuitModelIO.h"

namespace kes::test {
namespace {

// A number too large for any numeric type made the JSON library throw past the loader.
struct OverflowCase {
  const char* name;
  const char* text;
  const char* where;
};

class CircuitFileNumberOverflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(CircuitFileNumberOverflow, IsRefusedWithTheLine) {
  auto loaded = LoadCircuitText(GetParam().text);
  auto* error = std::get_if<CircuitFileError>(&loaded);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->where, GetParam().where);
  EXPECT_NE(error->what.find("number overflow"), std::string::npos) << error->what;
}

INSTANTIATE_TEST_SUITE_P(
    Regress, CircuitFileNumberOverflow,
    ::testing::Values(OverflowCase{"FuzzInput", "7777777777777777e772;4((((2((((", "line 1"},
                      OverflowCase{"InAMember",
                                   "{\"format\": \"kestrelion-circuit\",\n \"version\": 1e999}",
                                   "line 2"},
                      OverflowCase{"Negative", "{\"parts\": [\n\n-1e400]}", "line 3"}),
    [](const auto& row) { return std::string(row.param.name); });

// Two wires joined on the canvas's corner put a junction dot there, half of its symbol off the
// canvas; the saved schematic must load again.
constexpr const char* kDotOnTheCorner = R"({
  "format": "kestrelion-circuit",
  "version": 1,
  "parts": [
    {"name": "VDC0", "class": "VDC", "left": 108, "top": 181, "rotation": 90, "flipped": false, "reversed": false, "values": [{"key": "voltage", "value": "1", "unit": "Volts"}]},
    {"name": "DCS0", "class": "DCS", "left": 108, "top": 301, "rotation": 90, "flipped": false, "reversed": false, "values": [{"key": "formula", "value": "1", "unit": "amperes"}]},
    {"name": "DOT0", "class": "DOT", "left": LEFT, "top": -12, "rotation": 0, "flipped": false, "reversed": false, "values": []}
  ],
  "nodes": [
    {"name": "v0", "branches": [
      {"start": {"part": "DOT0", "pin": "1"}, "end": {"part": "DCS0", "pin": "-"}, "wires": [[0, 0, 60, 0], [60, 0, 60, 336], [60, 336, 120, 336]]},
      {"start": {"part": "VDC0", "pin": "-"}, "end": {"part": "DOT0", "pin": "4"}, "wires": [[120, 216, 0, 216], [0, 216, 0, 0]]},
      {"start": {"part": "DCS0", "pin": "+"}, "end": {"part": "DOT0", "pin": "3"}, "wires": [[120, 304, 120, 0], [120, 0, 0, 0]]}
    ]}
  ]
}
)";

std::string DotAt(int left) {
  std::string text = kDotOnTheCorner;
  text.replace(text.find("LEFT"), 4, std::to_string(left));
  return text;
}

TEST(JunctionDotOnTheCanvasEdge, LoadsAndSavesTheSameText) {
  const std::string text = DotAt(-12);
  auto loaded = LoadCircuitText(text);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Circuit>>(loaded))
      << std::get<CircuitFileError>(loaded).Describe();
  EXPECT_EQ(WriteCircuitJson(DescribeCircuit(*std::get<std::unique_ptr<Circuit>>(loaded))), text);
}

// Its centre may lie where a wire may run, up to 32 pixels beyond the edge, but no farther.
TEST(JunctionDotOnTheCanvasEdge, ItsCentreMustStillLieWhereAWireMayRun) {
  auto loaded = LoadCircuitText(DotAt(-45));
  auto* error = std::get_if<CircuitFileError>(&loaded);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->where, "/parts/2/left");
}

// Erasing the schematic while a wire was being drawn destroyed the wire's start pin under it.
class EraseWhileDrawing : public EditorTest {};

TEST_F(EraseWhileDrawing, GivesUpTheWireFirst) {
  ASSERT_NE(Drop("VDC", 120, 200), nullptr);
  ASSERT_NE(Drop("R", 280, 104), nullptr);
  ClickPin("VDC0", "+");
  ASSERT_TRUE(ctx.Editor().DrawingWire);
  messages.answers = {MsgAnswer::Yes};
  editor.Erase();
  EXPECT_FALSE(ctx.Editor().DrawingWire);
  EXPECT_EQ(ctx.Parts().Count(), 0);
  ExpectSound();
  // The next clicks start from an empty canvas.
  Click(200, 200);
  Move(240, 240);
  ExpectSound();
}

TEST_F(EraseWhileDrawing, AnsweringNoKeepsTheWireGoing) {
  ASSERT_NE(Drop("VDC", 120, 200), nullptr);
  ClickPin("VDC0", "+");
  messages.answers = {MsgAnswer::No};
  editor.Erase();
  EXPECT_TRUE(ctx.Editor().DrawingWire);
  EXPECT_EQ(ctx.Parts().Count(), 1);
  ExpectSound();
}

// A right press while a part was being moved opened the context menu; renaming the part there
// left the move unable to find it again, and the part stayed hidden for good.
class RightPressDuringMove : public EditorTest {};

TEST_F(RightPressDuringMove, OpensNoMenuAndTheMoveEnds) {
  ASSERT_NE(Drop("R", 200, 200), nullptr);
  Press(200, 200);
  ASSERT_TRUE(ctx.Editor().DraggingPart);
  view.menuAnswers.push_back(MenuCommand::Properties);
  view.onDialog = [](PropertiesModel& m) {
    m.name = "Rx";
    m.Confirm();
  };
  editor.MouseDown(kRightButton, 0, 200, 200);
  editor.MouseUp(kRightButton, 0, 200, 200);
  EXPECT_TRUE(view.menus.empty());
  EXPECT_EQ(view.dialogs, 0);
  ASSERT_NE(ctx.Parts().Find("R0"), nullptr);
  EXPECT_TRUE(ctx.Parts().Item("R0").Visible());
  ExpectSound();
}

// A quarter turn keeps a part's top-left corner, so a capacitor dropped at the bottom of the
// canvas turned down over its edge, and the saved schematic no longer loaded.
class TurnAtTheCanvasEdge : public EditorTest {};

TEST_F(TurnAtTheCanvasEdge, IsRefusedAndTheSchematicStillLoads) {
  clsPart* c = Drop("C", 480, 856);
  ASSERT_NE(c, nullptr);
  ASSERT_GT(c->Top + c->Width, view.canvasHeight);
  RightClick(c->Left + c->Width / 2, c->Top + c->Height / 2, MenuCommand::Rotate);
  EXPECT_EQ(c->Rotation(), 0);
  auto loaded = LoadCircuitText(WriteCircuitJson(DescribeCircuit(ctx.Schematic())));
  EXPECT_TRUE(std::holds_alternative<std::unique_ptr<Circuit>>(loaded))
      << std::get<CircuitFileError>(loaded).Describe();
  // Away from the edge the turn is made.
  clsPart* r = Drop("C", 480, 400);
  ASSERT_NE(r, nullptr);
  RightClick(r->Left + r->Width / 2, r->Top + r->Height / 2, MenuCommand::Rotate);
  EXPECT_EQ(r->Rotation(), 90);
}

// An inductor renamed Q1 counted as inductor number 1 when parts were filed by number, but not
// when the editor named the next inductor: a new L0 went after Q1, the file's loader put it
// before, and refused the saved schematic.
class RenamedOutOfItsClassNames : public EditorTest {};

TEST_F(RenamedOutOfItsClassNames, KeepsTheOrderTheSavedFileLoadsWith) {
  clsPart* first = Drop("L", 300, 100);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(ctx.Parts().Rename(*first, "Q1"));
  clsPart* second = Drop("L", 300, 600);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Key, "L0");
  auto loaded = LoadCircuitText(WriteCircuitJson(DescribeCircuit(ctx.Schematic())));
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Circuit>>(loaded))
      << std::get<CircuitFileError>(loaded).Describe();
  const Session copy(std::move(std::get<std::unique_ptr<Circuit>>(loaded)));
  ASSERT_EQ(copy.Parts().Count(), ctx.Parts().Count());
  for (int i = 1; i <= ctx.Parts().Count(); ++i)
    EXPECT_EQ(copy.Parts().Item(i).Key, ctx.Parts().Item(i).Key) << i;
}

}  // namespace
}  // namespace kes::test
