/*
 * Joins the document's history to the undo and redo commands: captions come from its labels, and
 * each step repeats the check that tells whether the command is available.
 */
#include "app/UndoCommands.h"

namespace kes {

namespace {

std::string Caption(const Session& session, const char* key, const std::string& label) {
  std::string caption = session.Text(key);
  // Without a label no space is added, so the caption is the bare word.
  if (!label.empty()) caption += " " + label;
  return caption;
}

}  // namespace

bool EditorMidAction(const EditorState& editor) {
  return editor.DrawingWire || editor.DraggingPart;
}

std::string UndoCaption(const Session& session) {
  return Caption(session, "MainForm_mnuUndo", session.Document().UndoLabel());
}

std::string RedoCaption(const Session& session) {
  return Caption(session, "MainForm_mnuRedo", session.Document().RedoLabel());
}

bool CanUndoNow(const Session& session) {
  return session.Document().CanUndo() && !EditorMidAction(session.Editor());
}

bool CanRedoNow(const Session& session) {
  return session.Document().CanRedo() && !EditorMidAction(session.Editor());
}

bool UndoStep(Session& session) {
  // The check runs first and short-circuits, so the history stays untouched while a tool is busy.
  return CanUndoNow(session) && session.Document().Undo();
}

bool RedoStep(Session& session) {
  return CanRedoNow(session) && session.Document().Redo();
}

}  // namespace kes
