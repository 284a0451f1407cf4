#include <cstdlib>
#include <random>
#include <vector>

#include "app/UndoCommands.h"
#include "document/SchematicDocument.h"
#include "editor/EditorFixture.h"
#include "fileformat/CircuitModelIO.h"

namespace kes::test {
namespace {

// Plausible but random use of the editor: presses and moves near pins, wires and empty canvas,
// palette drops, drags, moves and turns of wired parts and selections, menus, the properties
// dialog, deletions, escapes and changes of zoom. After every event
// the model and the editor state must stay sound. KES_EDITOR_SESSION_EVENTS sets a longer
// run, KES_EDITOR_SESSION_SEED another seed.
class RandomSession : public EditorTest {
 protected:
  std::mt19937 rng{20261221};

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool Chance(int percent) { return Uniform(1, 100) <= percent; }

  // A point of interest: a pin, a point of a wire, or anywhere in a small area.
  std::pair<double, double> SomePoint() {
    int kind = Uniform(0, 9);
    if (kind < 4 && ctx.Parts().Count() > 0) {
      clsPart& p = ctx.Parts().Item(Uniform(1, ctx.Parts().Count()));
      if (p.Pins.Count() > 0 && Chance(80)) {
        Point at = p.Pins.Item(Uniform(1, p.Pins.Count())).CanvasPosition();
        return {at.X + Uniform(-2, 2), at.Y + Uniform(-2, 2)};
      }
      return {p.Left + Uniform(0, p.Width), p.Top + Uniform(0, p.Height)};
    }
    if (kind < 7 && ctx.Nodes().Count() > 0) {
      clsNode& n = ctx.Nodes().Item(Uniform(1, ctx.Nodes().Count()));
      clsBranch& b = n.Branches.Item(Uniform(1, n.Branches.Count()));
      clsWire& w = b.Wires.Item(Uniform(1, b.Wires.Count()));
      int x = w.X1 == w.X2 ? w.X1 : Uniform(w.Left(), w.Right());
      int y = w.Y1 == w.Y2 ? w.Y1 : Uniform(w.Top(), w.Bottom());
      return {x + Uniform(-3, 3), y + Uniform(-3, 3)};
    }
    return {Uniform(0, 480), Uniform(0, 360)};
  }

  // A part with a wire, if there is one.
  clsPart* SomeWiredPart() {
    std::vector<clsPart*> wired;
    for (clsPart& p : ctx.Parts()) {
      for (const clsPin& pin : p.Pins) {
        if (pin.Connected()) {
          wired.push_back(&p);
          break;
        }
      }
    }
    if (wired.empty()) return nullptr;
    return wired[static_cast<size_t>(Uniform(0, static_cast<int>(wired.size()) - 1))];
  }

  // What moves and turns wired parts: a drag from a wired part's body (the whole selection when
  // it is in one), R, X or Y over it, a Ctrl+click, Ctrl+A.
  void WiredPartEvent() {
    clsPart* p = SomeWiredPart();
    if (!p) return;
    const Point c = p->Center();
    const std::string key = p->Key;
    const int rotation = p->Rotation();
    const bool flipped = p->Flipped();
    const int e = Uniform(0, 99);
    if (e < 55) {
      Press(c.X, c.Y);
      for (int i = Uniform(1, 3); i > 0; --i) {
        Move(c.X + Uniform(-80, 80), c.Y + Uniform(-80, 80), kLeftButton);
      }
      Release(c.X, c.Y);
    } else if (e < 85) {
      static const int kKeys[] = {kKeyR, kKeyX, kKeyY};
      Move(c.X, c.Y);
      editor.CanvasKeyDown(kKeys[Uniform(0, 2)], 0);
    } else if (e < 95) {
      Move(c.X, c.Y);
      editor.MouseDown(kLeftButton, kCtrlMask, c.X, c.Y);
      editor.MouseUp(kLeftButton, kCtrlMask, c.X, c.Y);
    } else {
      editor.CanvasKeyDown(kKeyA, kCtrlMask);
    }
    if (clsPart* after = ctx.Parts().Find(key)) {
      if (after->Center() != c || after->Rotation() != rotation || after->Flipped() != flipped)
        ++wiredChanges;
    }
  }
  int wiredChanges = 0;  // wired parts moved or turned

  // A change of zoom, as Ctrl+wheel makes it at any time: the visible part of the viewport,
  // counted in canvas pixels, changes with it.
  void ZoomEvent() {
    static const double kZooms[] = {0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};
    view.zoom = kZooms[Uniform(0, 6)];
    view.visibleWidth = static_cast<int>(420 / view.zoom);
    view.visibleHeight = static_cast<int>(320 / view.zoom);
    ++zooms;
  }
  int zooms = 0;

  void OneEvent() {
    if (Chance(3)) {
      ZoomEvent();
      return;
    }
    if (Chance(15)) {
      WiredPartEvent();
      return;
    }
    auto [x, y] = SomePoint();
    int e = Uniform(0, 99);
    if (e < 30) {
      Click(x, y);
    } else if (e < 45) {
      Move(x, y);
    } else if (e < 60) {
      if (ctx.Parts().Count() < 30) {
        const auto& pal = Palette();
        Drop(pal[static_cast<size_t>(Uniform(0, 15))].partClass, x, y);
      }
    } else if (e < 70) {
      // A press, a few moves with the button held and a release: a rubber band or a move, to
      // anywhere or, as a hand mostly does, near the press.
      Press(x, y);
      const bool near = Chance(60);
      auto next = [&]() -> std::pair<double, double> {
        if (near) return {x + Uniform(-64, 64), y + Uniform(-64, 64)};
        return SomePoint();
      };
      for (int i = Uniform(1, 4); i > 0; --i) {
        auto [mx, my] = next();
        Move(mx, my, kLeftButton);
      }
      auto [rx, ry] = next();
      Release(rx, ry);
    } else if (e < 80) {
      static const MenuCommand kCommands[] = {MenuCommand::Rotate, MenuCommand::FlipH,
                                              MenuCommand::FlipV, MenuCommand::Delete,
                                              MenuCommand::Properties};
      std::optional<MenuCommand> answer;
      if (Chance(85)) answer = kCommands[Uniform(0, 4)];
      RightClick(x, y, answer);
    } else if (e < 86) {
      editor.WindowKeyDown(kKeyEscape, 0);
    } else if (e < 90) {
      messages.answers.push_back(Chance(70) ? MsgAnswer::Yes : MsgAnswer::No);
      editor.CanvasKeyDown(kKeyDelete, 0);
    } else if (e < 95) {
      Move(x, y);
      editor.DoubleClick();
    } else if (e < 97) {
      messages.answers.push_back(Chance(30) ? MsgAnswer::Yes : MsgAnswer::No);
      editor.Erase();
    } else {
      editor.CanvasKeyDown(kKeyC, kCtrlMask);
    }
  }

  void SetUp() override {
    if (const char* seed = std::getenv("KES_EDITOR_SESSION_SEED"))
      rng.seed(static_cast<unsigned>(std::strtoul(seed, nullptr, 10)));
    view.visibleWidth = 420;
    view.visibleHeight = 320;
    view.scrollMax = {4, 4};
    view.onDialog = [this](PropertiesModel& m) {
      static const char* kNames[] = {"R0", "Rx", "v1", "a b", "Q1", "D3", ""};
      if (Chance(50)) m.name = kNames[Uniform(0, 6)];
      for (PropertyRow& r : m.rows) {
        if (Chance(50)) r.text = std::to_string(Uniform(0, 5000));
      }
      m.Confirm();
    };
  }
};

TEST_F(RandomSession, ModelStaysSoundThroughoutASession) {
  int events = 3000;
  if (const char* env = std::getenv("KES_EDITOR_SESSION_EVENTS")) events = std::atoi(env);
  int wires = 0, joins = 0;
  for (int i = 0; i < events; ++i) {
    int nodesBefore = ctx.Nodes().Count();
    OneEvent();
    auto broken = BrokenInvariants(ctx);
    ASSERT_TRUE(broken.empty()) << "after event " << i << ": " << broken.front() << "\n"
                                << DumpModel(ctx);
    if (ctx.Nodes().Count() > nodesBefore) ++wires;
    if (ctx.Parts().Find("DOT0")) ++joins;
  }
  // The session must have exercised wiring, not only clicks on empty canvas.
  EXPECT_GT(wires, 10);
  EXPECT_GT(joins, 0);
  EXPECT_GT(wiredChanges, 20);
  EXPECT_GT(zooms, 20);
}

// The editor records the steps itself, one per finished action: after every event the circuit
// is the last step, or one more step was recorded. Undoing them all must give back the empty
// canvas exactly, and redoing them all the final circuit, with a sound model at each step. The
// session may end with a wire under way: the first undo gives it up.
TEST_F(RandomSession, UndoingAndRedoingEveryStepRetracesTheSession) {
  int events = 1500;
  if (const char* env = std::getenv("KES_EDITOR_SESSION_EVENTS")) events = std::atoi(env);
  ctx.ReplaceDocument(std::make_unique<SchematicDocument>(
      std::make_unique<Circuit>(),
      HistoryLimits{static_cast<std::size_t>(events) + 1, std::size_t{1} << 30}));
  SchematicDocument& doc = ctx.Document();
  std::vector<CircuitDescription> steps{DescribeCircuit(ctx.Schematic())};
  for (int i = 0; i < events; ++i) {
    OneEvent();
    CircuitDescription now = DescribeCircuit(ctx.Schematic());
    if (doc.StepCount() == steps.size() + 1) {
      steps.push_back(std::move(now));
    } else {
      ASSERT_EQ(doc.StepCount(), steps.size()) << "event " << i << " recorded several steps";
      ASSERT_EQ(now, steps.back()) << "event " << i << " changed the circuit without a step";
    }
  }
  ASSERT_GT(steps.size(), 100u);
  ASSERT_EQ(DescribeCircuit(ctx.Schematic()), steps.back());

  auto check = [&](size_t step, const char* how) {
    ASSERT_FALSE(ctx.Editor().DrawingWire) << how << " to step " << step;
    auto broken = BrokenInvariants(ctx);
    ASSERT_TRUE(broken.empty()) << how << " to step " << step << ": " << broken.front() << "\n"
                                << DumpModel(ctx);
    ASSERT_EQ(DescribeCircuit(ctx.Schematic()), steps[step]) << how << " to step " << step;
  };
  for (size_t step = steps.size() - 1; step-- > 0;) {
    ASSERT_TRUE(doc.Undo()) << "undo to step " << step;
    check(step, "undo");
  }
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_FALSE(doc.IsModified());
  for (size_t step = 1; step < steps.size(); ++step) {
    ASSERT_TRUE(doc.Redo()) << "redo to step " << step;
    check(step, "redo");
  }
  EXPECT_FALSE(doc.CanRedo());
  // The editor goes on over the restored circuit.
  for (int i = 0; i < 200; ++i) {
    OneEvent();
    auto broken = BrokenInvariants(ctx);
    ASSERT_TRUE(broken.empty()) << "after redo, event " << i << ": " << broken.front();
  }
}

// Undo and redo from the menu interleaved with the session's events, as a user mixes them:
// each one that is done gives back exactly the circuit recorded after the step it reaches (a
// refused one, mid-action, changes nothing), and an edit after an undo drops the steps ahead.
TEST_F(RandomSession, UndoAndRedoInterleavedGiveBackEachStep) {
  int events = 1500;
  if (const char* env = std::getenv("KES_EDITOR_SESSION_EVENTS")) events = std::atoi(env);
  ctx.ReplaceDocument(std::make_unique<SchematicDocument>(
      std::make_unique<Circuit>(),
      HistoryLimits{static_cast<std::size_t>(events) + 1, std::size_t{1} << 30}));
  std::vector<CircuitDescription> steps{DescribeCircuit(ctx.Schematic())};
  std::size_t at = 0;
  int undone = 0, redone = 0, branched = 0;
  for (int i = 0; i < events; ++i) {
    const int pick = Uniform(1, 100);
    if (pick <= 16) {
      const CircuitDescription before = DescribeCircuit(ctx.Schematic());
      const bool undo = pick <= 9;
      const bool done = undo ? UndoStep(ctx) : RedoStep(ctx);
      if (!done) {
        ASSERT_EQ(DescribeCircuit(ctx.Schematic()), before) << "a refused step, event " << i;
        continue;
      }
      ASSERT_TRUE(undo ? at > 0 : at + 1 < steps.size()) << "event " << i;
      at = undo ? at - 1 : at + 1;
      (undo ? undone : redone)++;
      ASSERT_EQ(DescribeCircuit(ctx.Schematic()), steps[at])
          << (undo ? "undo" : "redo") << " at event " << i;
    } else {
      OneEvent();
      CircuitDescription now = DescribeCircuit(ctx.Schematic());
      if (now != steps[at]) {
        if (at + 1 < steps.size()) ++branched;
        steps.resize(at + 1);
        steps.push_back(std::move(now));
        ++at;
        ASSERT_FALSE(ctx.Document().CanRedo()) << "event " << i;
      }
    }
    auto broken = BrokenInvariants(ctx);
    ASSERT_TRUE(broken.empty()) << "event " << i << ": " << broken.front() << "\n"
                                << DumpModel(ctx);
  }
  EXPECT_GT(undone, 50);
  EXPECT_GT(redone, 5);
  EXPECT_GT(branched, 10);
}

}  // namespace
}  // namespace kes::test
