#pragma once

#include <string>

#include "app/Session.h"

namespace kes {

// Whether a tool is in the middle of an action: a wire being drawn, a part being dragged. Undo,
// redo and autosave wait until it has finished, since the history holds finished actions only
// and a snapshot would catch the half-done one. The editor's tools know their own state best:
// this is the one place that asks them.
bool EditorMidAction(const EditorState& editor);

// "Undo Move R1": the language's word and the step's label (the word alone when nothing can be
// undone, or the step has no label).
std::string UndoCaption(const Session& session);
std::string RedoCaption(const Session& session);

// Undo and redo from the menu: false when there is nothing to take back or do again, or a tool
// is in the middle of an action.
bool CanUndoNow(const Session& session);
bool CanRedoNow(const Session& session);
bool UndoStep(Session& session);
bool RedoStep(Session& session);

}  // namespace kes
