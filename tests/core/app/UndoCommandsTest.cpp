/*
 * Drives the undo and redo commands against a session with two committed steps. The captions must
 * join the menu word with the label of the step that would move, and stay the bare word when there
 * is none. While the editor is in the middle of an action, the commands must refuse and leave the
 * circuit alone.
 */
#include "app/UndoCommands.h"

#include <gtest/gtest.h>

#include "support/RecordingMessages.h"

namespace kes::test {
namespace {

TEST(UndoCommandsTest, CaptionsNameTheStepAndAToolMidActionRefusesBoth) {
  FakeTexts texts;
  texts.texts = {{"MainForm_mnuUndo", "Undo"}, {"MainForm_mnuRedo", "Redo"}};
  Session session;
  session.SetTextSource(&texts);
  EXPECT_EQ(UndoCaption(session), "Undo");
  EXPECT_FALSE(UndoStep(session));

  ASSERT_TRUE(session.Parts().AddNew("R", false, 0, 200, 200));
  ASSERT_TRUE(session.Document().Commit("Add R0"));
  ASSERT_TRUE(session.Parts().AddNew("C", false, 0, 300, 200));
  ASSERT_TRUE(session.Document().Commit("Add C0"));
  EXPECT_EQ(UndoCaption(session), "Undo Add C0");
  EXPECT_EQ(RedoCaption(session), "Redo");

  // Pointers to members let one body run for both flags. Each is cleared before the next round, so
  // a refusal can come only from the flag under test.
  for (bool EditorState::*busy : {&EditorState::DrawingWire, &EditorState::DraggingPart}) {
    session.Editor().*busy = true;
    EXPECT_FALSE(CanUndoNow(session));
    EXPECT_FALSE(UndoStep(session));
    EXPECT_EQ(session.Parts().Count(), 2);
    session.Editor().*busy = false;
  }
  ASSERT_TRUE(UndoStep(session));
  EXPECT_EQ(session.Parts().Count(), 1);
  EXPECT_EQ(UndoCaption(session), "Undo Add R0");
  EXPECT_EQ(RedoCaption(session), "Redo Add C0");
  session.Editor().DrawingWire = true;
  EXPECT_FALSE(RedoStep(session));
  session.Editor().DrawingWire = false;
  ASSERT_TRUE(RedoStep(session));
  EXPECT_EQ(session.Parts().Count(), 2);
}

}  // namespace
}  // namespace kes::test
