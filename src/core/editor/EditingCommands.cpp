#include "editor/EditTarget.h"
#include "editor/EditorView.h"
#include "editor/PropertiesModel.h"
#include "editor/SchematicEditor.h"
#include "editor/WireRouting.h"

namespace kes {

namespace {

clsPart* PartUnderMouse(EditTarget& target) {
  auto p = std::get_if<clsPart*>(&target.Editor().ObjUnderMouse);
  return p ? *p : nullptr;
}

// The first selected branch of any node, or nullptr.
clsBranch* FirstSelectedBranch(const clsNodes& nodes) {
  for (clsNode& n : nodes) {
    for (clsBranch& b : n.Branches) {
      if (b.Selected) return &b;
    }
  }
  return nullptr;
}

}  // namespace

void SchematicEditor::ContextMenu() {
  EditorState& ed = target_.Editor();
  MenuEnabled enabled;
  if (auto w = std::get_if<clsWire*>(&ed.ObjUnderMouse)) {
    if (!(*w)->Branch->Selected && ed.HasSelection) ClearSelection();
    enabled = {false, false, false, false};
  } else if (clsPart* part = PartUnderMouse(target_)) {
    if (!part->Selected && ed.HasSelection) ClearSelection();
    // Wired parts turn too: their wires follow the pins.
    enabled = {true, true, true, true};
  } else {
    return;
  }
  if (auto command = view_.PopupMenu(enabled)) {
    bool allowed = true;
    switch (*command) {
      case MenuCommand::Rotate:
        allowed = enabled.rotate;
        break;
      case MenuCommand::FlipH:
        allowed = enabled.flipH;
        break;
      case MenuCommand::FlipV:
        allowed = enabled.flipV;
        break;
      case MenuCommand::Properties:
        allowed = enabled.properties;
        break;
      case MenuCommand::Delete:
        break;
    }
    if (allowed) RunMenuCommand(*command);
  }
}

void SchematicEditor::RunMenuCommand(MenuCommand command) {
  switch (command) {
    case MenuCommand::Rotate:
      RotateObject();
      break;
    case MenuCommand::FlipH:
      FlipObjectH();
      break;
    case MenuCommand::FlipV:
      FlipObjectV();
      break;
    case MenuCommand::Delete:
      DeleteObject();
      break;
    case MenuCommand::Properties:
      OpenPropertiesDialog();
      break;
  }
}

void SchematicEditor::Erase() {
  EditorState& ed = target_.Editor();
  Message question;
  question.text = target_.Text(ed.HasSelection ? "MsgBox_DeleteObjects_Prompt"
                                               : "MsgBox_DeleteFullCircuit_Prompt");
  question.title = target_.Text("MsgBox_Delete_Title");
  question.icon = MsgIcon::Question;
  question.buttons = MsgButtons::YesNo;
  if (target_.Show(question) != MsgAnswer::Yes) return;
  // A wire being drawn would be left hanging on a removed pin: it goes first, as with Escape.
  if (wire_.Active()) WindowKeyDown(kKeyEscape, 0);
  const bool selection = ed.HasSelection;
  ed.BulkDelete = true;
  for (clsPart* part : target_.Parts().Snapshot()) {
    if (!ed.HasSelection || part->Selected) target_.Parts().Remove(part);
  }
  // A removal may renumber, move or delete nodes: look again after each one.
  while (clsBranch* b = FirstSelectedBranch(target_.Nodes())) b->Node->Branches.Remove(*b);
  ed.BulkDelete = false;
  target_.RedrawSchematic();
  ed.HasSelection = false;
  canvas_.SetCaptions();
  // The marks of a part under the pointer would otherwise stay where the part was.
  canvas_.Show(Overlay::PartBorder, false);
  canvas_.Show(Overlay::PinDot, false);
  RecordStep(selection ? "Step_Delete" : "Step_Erase");
}

void SchematicEditor::DeleteObject() {
  EditorState& ed = target_.Editor();
  if (clsPart* part = PartUnderMouse(target_)) {
    if (part->Selected) {
      Erase();
    } else {
      target_.Parts().Remove(part);
      RecordStep("Step_Delete");
    }
  } else if (auto w = std::get_if<clsWire*>(&ed.ObjUnderMouse)) {
    clsBranch* b = (*w)->Branch;
    if (b->Selected) {
      Erase();
    } else {
      b->Node->Branches.Remove(*b);
      RecordStep("Step_Delete");
    }
  }
  canvas_.Show(Overlay::PartBorder, false);
  canvas_.Show(Overlay::PinDot, false);
}

clsPart* SchematicEditor::CommandPart() const {
  if (clsPart* part = PartUnderMouse(target_)) return part;
  clsPart* only = nullptr;
  for (clsPart& part : target_.Parts()) {
    if (!part.Selected) continue;
    if (only) return nullptr;
    only = &part;
  }
  return only;
}

bool SchematicEditor::TurnDone(clsPart& part, const char* verbKey) {
  const bool followed = FollowMovedParts(target_.Schematic(), {&part}, false, 0, 0,
                                         view_.CanvasWidth(), view_.CanvasHeight());
  if (followed) {
    target_.RedrawSchematic();
    RecordStep(verbKey, part.Key);
  }
  return followed;
}

void SchematicEditor::RotateObject() {
  clsPart* part = CommandPart();
  if (!part || move_.Active()) return;
  // A quarter turn keeps the top-left corner and swaps width and height. A turn that would carry
  // the symbol off the canvas is refused: the schematic could not be saved and loaded again.
  if (part->Left + part->Height > view_.CanvasWidth() ||
      part->Top + part->Width > view_.CanvasHeight())
    return;
  part->Rotate90();
  // Wires that cannot follow inside the canvas refuse the turn: three more quarter turns undo it.
  if (!TurnDone(*part, "Step_Rotate")) {
    for (int i = 0; i < 3; ++i) part->Rotate90();
  }
}

void SchematicEditor::FlipObjectH() {
  clsPart* part = CommandPart();
  if (!part || move_.Active()) return;
  part->FlipH();
  if (!TurnDone(*part, "Step_Flip")) part->FlipH();
}

void SchematicEditor::FlipObjectV() {
  clsPart* part = CommandPart();
  if (!part || move_.Active()) return;
  part->FlipV();
  if (!TurnDone(*part, "Step_Flip")) part->FlipV();
}

void SchematicEditor::SelectAll() {
  EditorState& ed = target_.Editor();
  for (clsPart& part : target_.Parts()) {
    part.Selected = true;
    ed.HasSelection = true;
  }
  for (clsNode& n : target_.Nodes()) {
    n.Selected = true;
    for (clsBranch& b : n.Branches) b.Selected = true;
    ed.HasSelection = true;
  }
  canvas_.SetCaptions();
  target_.RedrawSchematic();
}

void SchematicEditor::ClickSelect(const CanvasObject& obj, bool add) {
  EditorState& ed = target_.Editor();
  if (!add) ClearSelection();
  if (auto part = std::get_if<clsPart*>(&obj); part && *part) {
    (*part)->Selected = !(add && (*part)->Selected);
  } else if (auto w = std::get_if<clsWire*>(&obj); w && *w) {
    clsBranch& b = *(*w)->Branch;
    b.Selected = !(add && b.Selected);
  } else {
    return;
  }
  bool any = false;
  for (const clsPart& part : target_.Parts()) any = any || part.Selected;
  for (clsNode& n : target_.Nodes()) {
    n.Selected = false;
    for (const clsBranch& b : n.Branches) n.Selected = n.Selected || b.Selected;
    any = any || n.Selected;
  }
  ed.HasSelection = any;
  canvas_.SetCaptions();
  target_.RedrawSchematic();
}

void SchematicEditor::OpenPropertiesDialog() {
  auto model = PropertiesModel::ForObjectUnderMouse(target_);
  if (!model) return;
  view_.RunPropertiesDialog(*model);
  // Cancel, or OK on what was there already, changes nothing and so records no step.
  RecordStep("Step_Properties", model->Part().Key);
}

}  // namespace kes
