/*
 * Checks that a session and what hangs on it stay in step with the document it holds. Edits go
 * through the document's parts, commits, undo and redo, or a whole new document is handed over,
 * and the tests then look at what must follow: the main buttons told to the view, the editor state
 * that names parts, and the last analysis result. A recording view stands in for the window, so
 * the effects are read from its counters after each action.
 */
#include "app/Session.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kes::test {
namespace {

// Records what the session asks of the view.
class RecordingView final : public IViewHooks {
 public:
  void RedrawSchematic() override { ++redraws; }
  void MainButtonsChanged(bool deleteEnabled, bool screenShotEnabled) override {
    buttons = {deleteEnabled, screenShotEnabled};
  }
  int redraws = 0;
  std::pair<bool, bool> buttons{false, false};
};

class SessionTest : public ::testing::Test {
 protected:
  // The session is given the address of the fixture's own view, so nothing here passes ownership.
  SessionTest() { session.SetViewHooks(&view); }

  // A document of its own with one resistor.
  static std::unique_ptr<SchematicDocument> OneResistor() {
    auto circuit = std::make_unique<Circuit>();
    circuit->Parts.AddNew("R", false, 0, 200, 200);
    return std::make_unique<SchematicDocument>(std::move(circuit));
  }

  // The view is declared before the session, so it is destroyed after it and the pointer set in
  // the constructor stays valid for the session's whole life.
  RecordingView view;
  Session session;
};

TEST_F(SessionTest, ANewDocumentDropsTheStateAndResultsOfTheOldOne) {
  clsPart* r = session.Parts().AddNew("R", false, 0, 100, 100);
  ASSERT_NE(r, nullptr);
  // The buttons change with the edit itself: no commit has been made yet.
  EXPECT_EQ(view.buttons, std::make_pair(true, true));
  // This names a part of the document about to go. If it outlived the replacement, it would point
  // into a destroyed circuit.
  session.Editor().ObjUnderMouse = r;
  session.Editor().HasSelection = true;
  session.SetLastResult(AnalysisResult{});
  int replaced = 0;
  const std::size_t connection = session.DocumentReplaced.Connect([&] { ++replaced; });

  auto fresh = std::make_unique<SchematicDocument>();
  // The address is taken before the move, because the unique_ptr is null afterwards.
  SchematicDocument* taken = fresh.get();
  session.ReplaceDocument(std::move(fresh));

  EXPECT_EQ(&session.Document(), taken);
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(session.Parts().Count(), 0);
  EXPECT_FALSE(session.LastResult());
  EXPECT_FALSE(session.Editor().HasSelection);
  EXPECT_TRUE(std::holds_alternative<OnCanvas>(session.Editor().ObjUnderMouse));
  EXPECT_EQ(view.buttons, std::make_pair(false, false));
  EXPECT_FALSE(session.DeleteEnabled());

  // The new document is the one that is followed.
  ASSERT_TRUE(session.Parts().AddNew("C", false, 0, 300, 100));
  EXPECT_EQ(view.buttons, std::make_pair(true, true));
  // With the connection cut, the second replacement must leave the count at 1.
  session.DocumentReplaced.Disconnect(connection);
  session.ReplaceDocument(std::make_unique<SchematicDocument>());
  EXPECT_EQ(replaced, 1);
}

TEST_F(SessionTest, ADocumentWithPartsEnablesTheMainButtons) {
  session.ReplaceDocument(OneResistor());
  EXPECT_EQ(session.Parts().Count(), 1);
  EXPECT_EQ(view.buttons, std::make_pair(true, true));
  EXPECT_TRUE(session.DeleteEnabled() && session.ScreenShotEnabled());
}

TEST_F(SessionTest, UndoForgetsWhatTheEditorNamedAndSetsTheButtons) {
  clsPart* r = session.Parts().AddNew("R", false, 0, 100, 100);
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(session.Document().Commit("Add R0"));
  session.Editor().ObjUnderMouse = r;
  session.Editor().HasSelection = true;
  // Earlier steps may have redrawn already, so only growth beyond this value counts for the undo.
  const int redraws = view.redraws;

  ASSERT_TRUE(session.Document().Undo());
  EXPECT_EQ(session.Parts().Count(), 0);
  EXPECT_TRUE(std::holds_alternative<OnCanvas>(session.Editor().ObjUnderMouse));
  EXPECT_FALSE(session.Editor().HasSelection);
  EXPECT_EQ(view.buttons, std::make_pair(false, false));
  EXPECT_GT(view.redraws, redraws);

  ASSERT_TRUE(session.Document().Redo());
  EXPECT_EQ(session.Parts().Count(), 1);
  EXPECT_EQ(view.buttons, std::make_pair(true, true));
}

// A result stays only while the circuit is the one it was computed from.
TEST_F(SessionTest, AnyChangeOfTheCircuitForgetsTheLastResult) {
  int told = 0;
  session.ResultForgotten.Connect([&told] { ++told; });
  // The order matters: undo needs the step committed by the first entry, and redo needs that undo.
  // The new document comes last because it replaces the history the others use.
  const auto changes = std::vector<std::pair<const char*, std::function<bool(Session&)>>>{
      {"step",
       [](Session& s) {
         s.Parts().AddNew("R", false, 0, 100, 100);
         return s.Document().Commit("Add");
       }},
      {"undo", [](Session& s) { return s.Document().Undo(); }},
      {"redo", [](Session& s) { return s.Document().Redo(); }},
      {"new document",
       [](Session& s) {
         s.ReplaceDocument(OneResistor());
         return true;
       }},
  };
  for (const auto& [name, change] : changes) {
    session.SetLastResult(AnalysisResult{});
    // A commit that finds nothing changed keeps the result.
    EXPECT_FALSE(session.Document().Commit("nothing")) << name;
    ASSERT_TRUE(session.LastResult().has_value()) << name;
    // Counting from here shows that each change signals exactly once, whatever earlier rounds
    // added.
    const int before = told;
    ASSERT_TRUE(change(session)) << name;
    EXPECT_FALSE(session.LastResult().has_value()) << name;
    EXPECT_EQ(told, before + 1) << name;
  }
}

}  // namespace
}  // namespace kes::test
