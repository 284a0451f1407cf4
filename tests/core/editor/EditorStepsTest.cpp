/*
 * Runs editor actions on a small schematic and checks what each leaves in the undo history. A
 * table row gives an optional preparation, the action, the steps it must record and the undo
 * label. The parameterized test counts steps around the action, then undoes once and compares the
 * circuit with the snapshot taken beforehand. Rows with zero steps must leave the circuit as it
 * was. A second fixture undoes or replaces the document while a wire or a move is still in
 * progress, and checks that the tool lets go.
 */
#include <functional>
#include <string>

#include "editor/EditorFixture.h"
#include "fileformat/CircuitModelIO.h"
#include "support/RowName.h"

namespace kes::test {
namespace {

// One user action on a small schematic: how many steps of the document it records, under which
// label, and that undoing it gives back the circuit as it was before.
struct StepCase {
  const char* name;
  // Runs before the step count and the snapshot are taken, so its own steps are neither counted
  // nor undone. It may be null.
  std::function<void(class EditorSteps&)> prepare;  // the schematic before the action, if more
  std::function<void(class EditorSteps&)> act;
  // With 0 the circuit must stay unchanged and the label is not looked at.
  int steps;
  std::string label;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name;
}

class EditorSteps : public EditorTest, public ::testing::WithParamInterface<StepCase> {
 public:
  // The actions of the table drive the editor as the fixture does.
  using EditorTest::Click;
  using EditorTest::ClickPin;
  using EditorTest::ctx;
  using EditorTest::Drag;
  using EditorTest::Drop;
  using EditorTest::editor;
  using EditorTest::messages;
  using EditorTest::Move;
  using EditorTest::PartNamed;
  using EditorTest::Press;
  using EditorTest::Release;
  using EditorTest::RightClick;

  // Gives the step verbs a plain text, so that a label reads "Add C0". Without an entry the key
  // itself comes back in angle brackets, as "<Step_Wire>" does in the last tests.
  EditorSteps() {
    for (const char* verb :
         {"Add", "Move", "Wire", "Delete", "Erase", "Rotate", "Flip", "Properties"})
      texts.texts[std::string("Step_") + verb] = verb;
  }

  // Leaves R0, R1 and VDC0 on the canvas. Each drop is a step of its own, so the history is not
  // empty when a row starts.
  void SetUp() override {
    ASSERT_NE(Drop("R", 100, 100), nullptr);
    ASSERT_NE(Drop("R", 300, 100), nullptr);
    ASSERT_NE(Drop("VDC", 100, 300), nullptr);
  }

  // Asks for the real centre because a drop snaps to the 8 pixel grid: R0, dropped at (100, 100),
  // sits at (104, 104).
  Point CentreOf(const std::string& part) { return PartNamed(part).Center(); }
  void RightClickOn(const std::string& part, std::optional<MenuCommand> answer) {
    Point c = CentreOf(part);
    RightClick(c.X, c.Y, answer);
  }
  void WireR0ToR1() {
    ClickPin("R0", "+");
    ClickPin("R1", "-");
  }
  // The edit must be in place before the double click, since the fake view calls it from inside
  // RunPropertiesDialog. DoubleClick takes no point, so the pointer is first moved onto R0.
  void Dialog(std::function<void(PropertiesModel&)> edit) {
    view.onDialog = std::move(edit);
    Point c = CentreOf("R0");
    Move(c.X, c.Y);
    editor.DoubleClick();
  }

  SchematicDocument& Doc() { return ctx.Document(); }
};

TEST_P(EditorSteps, EachFinishedActionIsOneStepThatUndoTakesBack) {
  const StepCase& c = GetParam();
  if (c.prepare) c.prepare(*this);
  const std::size_t stepsBefore = Doc().StepCount();
  const CircuitDescription before = DescribeCircuit(ctx.Schematic());
  c.act(*this);
  ExpectSound();
  // Fatal on purpose: with a wrong count, the single Undo below would take back something other
  // than the action.
  ASSERT_EQ(Doc().StepCount(), stepsBefore + static_cast<std::size_t>(c.steps));
  // There is no step of the action to undo here; an Undo would take back a drop from SetUp or the
  // preparation.
  if (c.steps == 0) {
    EXPECT_EQ(DescribeCircuit(ctx.Schematic()), before);
    return;
  }
  EXPECT_EQ(Doc().UndoLabel(), c.label);
  ASSERT_TRUE(Doc().Undo());
  EXPECT_EQ(DescribeCircuit(ctx.Schematic()), before);
  ExpectSound();
}

// Labels name the part when one part is added, moved, turned, flipped or edited. Wires, deletions,
// erasing and the move of a selection carry the verb alone.
const StepCase kSteps[] = {
    {"palette drop", nullptr, [](EditorSteps& t) { t.Drop("C", 300, 300); }, 1, "Add C0"},
    {"palette drop on a part", nullptr, [](EditorSteps& t) { t.Drop("C", 300, 100); }, 0, ""},
    {"move", nullptr,
     [](EditorSteps& t) {
       Point c = t.CentreOf("R0");
       // The offset of 64 is eight grid steps, so the part lands exactly there. The two moves of
       // the drag still make one step.
       t.Drag(c.X, c.Y, {{c.X + 40, c.Y + 40}, {c.X + 64, c.Y + 64}});
     },
     1, "Move R0"},
    {"move released on a part", nullptr,
     [](EditorSteps& t) {
       Point c = t.CentreOf("R0"), r1 = t.CentreOf("R1");
       // The release point is R1's centre, so the parts would overlap; the move is dropped and
       // nothing is recorded.
       t.Drag(c.X, c.Y, {{r1.X, r1.Y}});
     },
     0, ""},
    {"wire", nullptr, [](EditorSteps& t) { t.WireR0ToR1(); }, 1, "Wire"},
    {"wire with a waypoint", nullptr,
     [](EditorSteps& t) {
       t.ClickPin("R0", "+");
       t.Click(200, 160);
       t.ClickPin("R1", "-");
     },
     1, "Wire"},
    {"wire joined to a wire", [](EditorSteps& t) { t.WireR0ToR1(); },
     [](EditorSteps& t) {
       t.ClickPin("VDC0", "+");
       // Collections count from 1. The wire between R0 and R1 is horizontal along y 104, so the
       // mean of its x values with Y1 is a point on it.
       const clsWire& w = t.ctx.Nodes().Item(1).Branches.Item(1).Wires.Item(1);
       t.Move((w.X1 + w.X2) / 2, w.Y1);
       t.Click((w.X1 + w.X2) / 2, w.Y1);
     },
     1, "Wire"},
    {"Escape during a wire", nullptr,
     [](EditorSteps& t) {
       t.ClickPin("R0", "+");
       t.Click(200, 160);
       t.Move(240, 200);
       // Escape gives up the whole wire, including the waypoint already clicked, not just its last
       // leg.
       t.editor.WindowKeyDown(kKeyEscape, 0);
     },
     0, ""},
    {"delete a part", nullptr, [](EditorSteps& t) { t.RightClickOn("R1", MenuCommand::Delete); }, 1,
     "Delete"},
    {"delete a wire", [](EditorSteps& t) { t.WireR0ToR1(); },
     [](EditorSteps& t) {
       const clsWire& w = t.ctx.Nodes().Item(1).Branches.Item(1).Wires.Item(1);
       t.RightClick((w.X1 + w.X2) / 2, w.Y1, MenuCommand::Delete);
     },
     1, "Delete"},
    {"delete a selection", [](EditorSteps& t) { t.WireR0ToR1(); },
     [](EditorSteps& t) {
       // The rubber band from (40, 60) to (360, 140) encloses R0, R1 and their wire at y 104. VDC0
       // lies near y 300, outside it, so one part remains after the delete.
       t.Press(40, 60);
       t.Move(360, 140, kLeftButton);
       t.Release(360, 140);
       // The answer is queued first because the question is asked while the key is being handled.
       t.messages.answers = {MsgAnswer::Yes};
       t.editor.CanvasKeyDown(kKeyDelete, 0);
       EXPECT_EQ(t.ctx.Parts().Count(), 1);
     },
     1, "Delete"},
    {"erase", [](EditorSteps& t) { t.WireR0ToR1(); },
     [](EditorSteps& t) {
       t.messages.answers = {MsgAnswer::Yes};
       t.editor.Erase();
     },
     1, "Erase"},
    {"erase while drawing", nullptr,
     [](EditorSteps& t) {
       // The unfinished wire is no step. The snapshot was taken before it began, so undoing the
       // erase must bring back the parts without it.
       t.ClickPin("R0", "+");
       t.messages.answers = {MsgAnswer::Yes};
       t.editor.Erase();
     },
     1, "Erase"},
    {"erase answered No", nullptr,
     [](EditorSteps& t) {
       t.messages.answers = {MsgAnswer::No};
       t.editor.Erase();
     },
     0, ""},
    {"rotate", nullptr, [](EditorSteps& t) { t.RightClickOn("R0", MenuCommand::Rotate); }, 1,
     "Rotate R0"},
    {"flip H", nullptr, [](EditorSteps& t) { t.RightClickOn("R0", MenuCommand::FlipH); }, 1,
     "Flip R0"},
    {"flip V", nullptr, [](EditorSteps& t) { t.RightClickOn("VDC0", MenuCommand::FlipV); }, 1,
     "Flip VDC0"},
    {"rotate a wired part", [](EditorSteps& t) { t.WireR0ToR1(); },
     [](EditorSteps& t) { t.RightClickOn("R0", MenuCommand::Rotate); }, 1, "Rotate R0"},
    {"R on a hovered part", nullptr,
     [](EditorSteps& t) {
       Point c = t.CentreOf("R1");
       // The key acts on the part under the pointer, with no click or selection needed.
       t.Move(c.X, c.Y);
       EXPECT_TRUE(t.editor.CanvasKeyDown(kKeyR, 0));
     },
     1, "Rotate R1"},
    {"move a wired part", [](EditorSteps& t) { t.WireR0ToR1(); },
     [](EditorSteps& t) {
       Point c = t.CentreOf("R0");
       t.Drag(c.X, c.Y, {{c.X, c.Y + 40}, {c.X, c.Y + 80}});
     },
     1, "Move R0"},
    {"move a selection", [](EditorSteps& t) { t.WireR0ToR1(); },
     [](EditorSteps& t) {
       t.Press(40, 60);
       t.Move(360, 140, kLeftButton);
       t.Release(360, 140);
       Point c = t.CentreOf("R1");
       // Dragging one selected part moves the whole selection, in one step without a part name.
       t.Drag(c.X, c.Y, {{c.X, c.Y + 40}, {c.X, c.Y + 96}});
     },
     1, "Move"},
    {"click-select and Escape", nullptr,
     [](EditorSteps& t) {
       // Selecting changes the part's Selected flag but is not a step of the document.
       Point c = t.CentreOf("R0");
       t.Click(c.X, c.Y);
       EXPECT_TRUE(t.PartNamed("R0").Selected);
       EXPECT_TRUE(t.editor.WindowKeyDown(kKeyEscape, 0));
       EXPECT_FALSE(t.PartNamed("R0").Selected);
     },
     0, ""},
    {"wire finished on a used pin", [](EditorSteps& t) { t.WireR0ToR1(); },
     [](EditorSteps& t) {
       t.ClickPin("VDC0", "+");
       // The pin already has a wire, so the editor adds DOT0 as a junction. Dot and wire share one
       // step, and a single undo removes both.
       t.ClickPin("R1", "-");
       EXPECT_NE(t.ctx.Parts().Find("DOT0"), nullptr);
     },
     1, "Wire"},
    {"properties OK with a new value", nullptr,
     [](EditorSteps& t) {
       t.Dialog([](PropertiesModel& m) {
         m.rows[0].text = "4700";
         EXPECT_TRUE(m.Confirm());
       });
     },
     1, "Properties R0"},
    {"properties OK with a new name", nullptr,
     [](EditorSteps& t) {
       t.Dialog([](PropertiesModel& m) {
         // The label is built from the name after the change, hence "Properties Rload" and not R0.
         m.name = "Rload";
         EXPECT_TRUE(m.Confirm());
       });
     },
     1, "Properties Rload"},
    {"properties OK unchanged", nullptr,
     [](EditorSteps& t) { t.Dialog([](PropertiesModel& m) { EXPECT_TRUE(m.Confirm()); }); }, 0, ""},
    {"properties Cancel", nullptr,
     [](EditorSteps& t) { t.Dialog([](PropertiesModel& m) { m.rows[0].text = "4700"; }); }, 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Actions, EditorSteps, ::testing::ValuesIn(kSteps), RowName{});

// An undo, or a new document, while a tool works: the tool gives up what it holds in the old
// circuit, the start pin of the wire is free again, and the editor goes on over the new one.
class ToolsOnRestore : public EditorTest {
 protected:
  void SetUp() override {
    ASSERT_NE(Drop("R", 100, 100), nullptr);
    ASSERT_NE(Drop("R", 300, 100), nullptr);
  }
};

TEST_F(ToolsOnRestore, AnUndoGivesUpTheWireBeingDrawn) {
  ClickPin("R0", "+");
  Click(200, 160);
  ASSERT_TRUE(ctx.Editor().DrawingWire);
  // The wire in progress is not in the history, so this takes back the drop of R1 and leaves R0
  // alone.
  ASSERT_TRUE(ctx.Document().Undo());
  EXPECT_FALSE(ctx.Editor().DrawingWire);
  EXPECT_EQ(ctx.Editing().WireInProgress(), nullptr);
  EXPECT_FALSE(view.Shown(Overlay::TempWire));
  EXPECT_EQ(ctx.Parts().Count(), 1);
  EXPECT_FALSE(PinOf("R0", "+").Connected());
  ExpectSound();
  // The next wire starts afresh and is the next step.
  ASSERT_NE(Drop("R", 300, 100), nullptr);
  ClickPin("R0", "+");
  ClickPin("R1", "-");
  EXPECT_EQ(ctx.Nodes().Count(), 1);
  // The starting state counts as one: start, R0, the new R1 and the wire make 4. The undone drop
  // was replaced by the new one.
  EXPECT_EQ(ctx.Document().StepCount(), 4u);
  EXPECT_EQ(ctx.Document().UndoLabel(), "<Step_Wire>");
  ExpectSound();
}

TEST_F(ToolsOnRestore, ANewDocumentEndsAMoveAndShowsThePartAgain) {
  Point c = PartNamed("R0").Center();
  Press(c.X, c.Y);
  Move(c.X + 40, c.Y + 40, kLeftButton);
  ASSERT_TRUE(ctx.Editor().DraggingPart);
  // Kept to compare addresses after the swap; its contents are not read again.
  SchematicDocument& old = ctx.Document();
  auto keep = std::make_unique<Circuit>();
  ctx.ReplaceDocument(std::make_unique<SchematicDocument>(std::move(keep)));
  EXPECT_NE(&ctx.Document(), &old);
  EXPECT_FALSE(ctx.Editor().DraggingPart);
  EXPECT_FALSE(view.dragImageVisible);
  // The button goes up after the drag has ended, and this late release must not put R0 into the
  // new, empty circuit.
  Release(c.X + 40, c.Y + 40);
  EXPECT_EQ(ctx.Parts().Count(), 0);
  // A fresh document already counts its starting state as one step.
  EXPECT_EQ(ctx.Document().StepCount(), 1u);
  ExpectSound();
}

}  // namespace
}  // namespace kes::test
