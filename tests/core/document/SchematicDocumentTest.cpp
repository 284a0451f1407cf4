/*
 * Checks the undo history of a schematic document. A test edits the circuit directly and then
 * commits, which makes a step only if something changed. Undo and redo rebuild the circuit from
 * the steps, so the tests compare full descriptions instead of parts, whose addresses do not
 * survive. Further tests cover the clean marker behind the modified state, the limits on steps and
 * bytes, and a document that owns its circuit.
 */
#include "document/SchematicDocument.h"

#include <gtest/gtest.h>

#include "app/Session.h"
#include "fileformat/CircuitModelIO.h"
#include "support/CircuitBuilder.h"

namespace kes {
namespace {

// A document over a session's schematic, edited with the test builder: a step is whatever the
// test did to the circuit before it commits.
class SchematicDocumentTest : public ::testing::Test {
 protected:
  explicit SchematicDocumentTest(HistoryLimits limits = {}) : doc(ctx.Schematic(), limits) {
    // A restore replaces the parts, so the pointer is dropped before they go. AddWired after an
    // undo would otherwise wire to a destroyed part.
    doc.Restoring.Connect([this] { last = nullptr; });
  }

  CircuitDescription Now() const { return DescribeCircuit(ctx.Schematic()); }
  // Adds a resistor at a free spot, wired to the previous one, and commits it.
  CircuitDescription AddWired(const std::string& label) {
    // Parts stand 80 apart by their count, the first at 60 and the second at 140.
    clsPart& r = build.Add("R", 60 + 80 * ctx.Parts().Count(), 100);
    if (last) build.Wire(last->Pins.Item("+"), r.Pins.Item("-"));
    last = &r;
    EXPECT_TRUE(doc.Commit(label));
    return Now();
  }

  // The session comes first because the builder and the document refer to its circuit. Members are
  // destroyed in reverse order, so it also outlives them.
  Session ctx;
  test::Builder build{ctx};
  SchematicDocument doc;
  clsPart* last = nullptr;
};

TEST_F(SchematicDocumentTest, UndoAndRedoWalkTheStepsWithTheirLabels) {
  const CircuitDescription empty = Now();
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_FALSE(doc.Undo());
  const CircuitDescription one = AddWired("Add R0");
  const CircuitDescription two = AddWired("Add R1");
  // Without nodes the comparisons below would not show that undo and redo bring the wiring back.
  ASSERT_FALSE(two.nodes.empty());
  EXPECT_EQ(doc.UndoLabel(), "Add R1");
  EXPECT_EQ(doc.RedoLabel(), "");

  struct Move {
    bool undo;
    const CircuitDescription* expected;
    const char* undoLabel;
    const char* redoLabel;
  };
  // The walk goes back to the empty circuit and forward again. In the middle, at one, both labels
  // are set: undo would take back R0 and redo would bring R1.
  const Move moves[] = {{true, &one, "Add R0", "Add R1"},
                        {true, &empty, "", "Add R0"},
                        {false, &one, "Add R0", "Add R1"},
                        {false, &two, "Add R1", ""}};
  for (const Move& m : moves) {
    SCOPED_TRACE(std::string(m.undo ? "undo to " : "redo to ") + m.undoLabel);
    EXPECT_TRUE(m.undo ? doc.Undo() : doc.Redo());
    EXPECT_EQ(Now(), *m.expected);
    EXPECT_EQ(doc.UndoLabel(), m.undoLabel);
    EXPECT_EQ(doc.RedoLabel(), m.redoLabel);
  }
  EXPECT_FALSE(doc.Redo());
  EXPECT_EQ(Now(), two);
}

TEST_F(SchematicDocumentTest, RestoreTellsObserversAfterDroppingReferences) {
  AddWired("Add R0");
  std::vector<std::string> heard;
  int redraws = 0;
  // The part count is recorded with each signal: 1 shows that Restoring comes while the old
  // circuit is still there, 0 that Restored comes after the change.
  doc.Restoring.Connect(
      [&] { heard.push_back("restoring " + std::to_string(ctx.Parts().Count())); });
  doc.Restored.Connect([&] { heard.push_back("restored " + std::to_string(ctx.Parts().Count())); });
  ctx.Schematic().Changed.Connect([&](const CircuitChange& c) {
    if (c.kind == CircuitChange::Kind::Redraw) ++redraws;
  });
  doc.Undo();
  EXPECT_EQ(heard, (std::vector<std::string>{"restoring 1", "restored 0"}));
  // The restore asks for a single redraw, not one for each part it touches.
  EXPECT_EQ(redraws, 1);
}

TEST_F(SchematicDocumentTest, CommitAfterUndoDropsTheRedoSteps) {
  AddWired("Add R0");
  AddWired("Add R1");
  doc.Undo();
  // The part is changed directly, with no signal needed: the commit finds the new position by
  // itself.
  ctx.Parts().Item(1).Left += 8;
  EXPECT_TRUE(doc.Commit("Move R0"));
  EXPECT_FALSE(doc.CanRedo());
  // The three steps are the empty start, Add R0 and Move R0; Add R1 was waiting as a redo and is
  // gone.
  EXPECT_EQ(doc.StepCount(), 3u);
  EXPECT_EQ(doc.UndoLabel(), "Move R0");
}

TEST_F(SchematicDocumentTest, AnActionThatChangedNothingIsNoStep) {
  EXPECT_FALSE(doc.Commit("Nothing"));
  AddWired("Add R0");
  doc.Undo();
  // Back at the first step with a redo waiting: an empty commit keeps it.
  EXPECT_FALSE(doc.Commit("Nothing"));
  EXPECT_TRUE(doc.CanRedo());
  EXPECT_EQ(doc.StepCount(), 2u);
}

TEST_F(SchematicDocumentTest, ModifiedComparesTheCurrentStepWithTheCleanOne) {
  EXPECT_FALSE(doc.IsModified());
  AddWired("Add R0");
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  EXPECT_FALSE(doc.IsModified());
  doc.Redo();
  doc.MarkClean();
  EXPECT_FALSE(doc.IsModified());
  // Undoing past the clean step counts as a modification, just as a new edit does.
  doc.Undo();
  EXPECT_TRUE(doc.IsModified());
  // The clean step was a redo step: a new commit drops it for good, even if it looks the same.
  AddWired("Add R0 again");
  EXPECT_TRUE(doc.IsModified());
}

class BoundedHistory : public SchematicDocumentTest {
 protected:
  // At most three steps are kept. The 64 MiB budget is far too large to matter here, so only the
  // count can drop steps.
  BoundedHistory() : SchematicDocumentTest(HistoryLimits{3, std::size_t{64} << 20}) {}
};

TEST_F(BoundedHistory, KeepsTheNewestStepsAndLosesTheCleanMarkerWithItsStep) {
  AddWired("Add R0");
  const CircuitDescription oldest = AddWired("Add R1");
  AddWired("Add R2");
  AddWired("Add R3");
  // Five states have existed: empty, then after R0, R1, R2 and R3. The last three remain, so two
  // undos lead back to the one after R1.
  EXPECT_EQ(doc.StepCount(), 3u);
  EXPECT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.Undo());
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_EQ(Now(), oldest);
  // The clean (empty) step has gone: no step of the history is clean any more.
  EXPECT_TRUE(doc.IsModified());
  doc.MarkClean();
  EXPECT_FALSE(doc.IsModified());
}

TEST(SchematicDocumentMemory, DropsTheOldestStepsBeyondTheByteBudget) {
  Session ctx;
  test::Builder build(ctx);
  for (int i = 0; i < 20; ++i) build.Add("R", 60 + 40 * i, 100);
  // The budget is measured in descriptions of this very circuit, so the test does not depend on
  // how large one is.
  const std::size_t step = DescriptionBytes(DescribeCircuit(ctx.Schematic()));
  // The limit of 200 steps is never reached by ten commits, which leaves the byte budget to
  // decide.
  SchematicDocument doc(ctx.Schematic(), HistoryLimits{200, 3 * step});
  for (int i = 0; i < 10; ++i) {
    ctx.Parts().Item(1).Top += 8;
    ASSERT_TRUE(doc.Commit("Move R0"));
    EXPECT_LE(doc.HistoryBytes(), 3 * step);
  }
  // The lower bound shows that the budget is used: dropping everything but the present would also
  // satisfy the byte check.
  EXPECT_GE(doc.StepCount(), 2u);
  EXPECT_LE(doc.StepCount(), 3u);
  // A single step over the budget still stays: the present is never dropped.
  SchematicDocument tight(ctx.Schematic(), HistoryLimits{200, 1});
  ctx.Parts().Item(1).Top += 8;
  EXPECT_TRUE(tight.Commit("Move R0"));
  EXPECT_EQ(tight.StepCount(), 1u);
  EXPECT_FALSE(tight.CanUndo());
}

TEST(SchematicDocumentOwnCircuit, StartsFromTheCircuitItIsGiven) {
  auto circuit = std::make_unique<Circuit>();
  circuit->Parts.AddNew("R", false, 0, 96, 96);
  SchematicDocument doc(std::move(circuit));
  EXPECT_TRUE(doc.Path().empty());
  // The given circuit is the first, clean step, so its resistor is neither a change nor something
  // to undo.
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.CanUndo());
  doc.Schematic().Parts.AddNew("C", false, 0, 196, 96);
  ASSERT_TRUE(doc.Commit("Add C0"));
  ASSERT_TRUE(doc.Undo());
  // The undo goes back to the circuit as given, with its resistor, and not to an empty one.
  ASSERT_EQ(doc.Schematic().Parts.Count(), 1);
  EXPECT_TRUE(doc.Schematic().Parts.Item(1).IsClass("R"));
}

}  // namespace
}  // namespace kes
