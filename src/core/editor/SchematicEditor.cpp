/*
 * Passes pointer and key events to the selecting, moving, wiring and palette tools, which share
 * one canvas_ and are asked through Active() or Banding() whether the event is theirs. MouseMove
 * stores the object under the pointer in the editor state, and MouseDown and CanvasKeyDown act on
 * that stored object, so a press relies on the move before it. A press on a part starts a move at
 * once; MouseUp finishes it and turns it into a click-select when the part stayed put.
 */
#include "editor/SchematicEditor.h"

#include <cmath>

#include "editor/EditTarget.h"
#include "editor/HitTest.h"
#include "model/Geometry.h"

namespace kes {

// A box's number is not its position in the array: the entry with index 15 stands twelfth. The
// table is built once and lives until the program ends, so pointers into it stay valid.
const std::array<PaletteEntry, 16>& Palette() {
  static const std::array<PaletteEntry, 16> kPalette{{
      {0, "VDC", 90, 8, 8, 31, 47},
      {2, "VAC", 90, 40, 8, 31, 47},
      {4, "VDIRAC", 90, 72, 8, 31, 47},
      {6, "DVS", 90, 104, 8, 31, 47},
      {1, "IDC", 90, 152, 8, 31, 47},
      {3, "IAC", 90, 184, 8, 31, 47},
      {5, "IDIRAC", 90, 216, 8, 31, 47},
      {7, "DCS", 90, 248, 8, 31, 47},
      {8, "R", 0, 296, 8, 45, 23},
      {9, "L", 0, 296, 32, 45, 23},
      {10, "C", 0, 344, 8, 45, 23},
      {15, "D", 0, 344, 32, 45, 23},
      {12, "NPN", 90, 408, 8, 31, 47},
      {11, "PNP", 90, 440, 8, 31, 47},
      {13, "GND", 0, 488, 16, 21, 30},
      {14, "DOT", 0, 514, 18, 25, 25},
  }};
  return kPalette;
}

// Returns null for an unknown number, which the three palette handlers take as nothing to do.
const PaletteEntry* PaletteBox(int index) {
  for (const PaletteEntry& e : Palette()) {
    if (e.index == index) return &e;
  }
  return nullptr;
}

// The tools are handed canvas_, so it must stay declared ahead of them in the class: members are
// built in the order of declaration.
SchematicEditor::SchematicEditor(EditTarget& target, IEditorView& view)
    : target_(target),
      view_(view),
      canvas_(target, view),
      select_(canvas_),
      move_(canvas_),
      wire_(canvas_),
      palette_(canvas_) {
  dropConnection_ = target.StateDropped.Connect([this] { DropTools(); });
}

// The view may be half destroyed by now: only the wire, which holds a pin, is given up.
SchematicEditor::~SchematicEditor() {
  // The connected callback captures this, so the connection is cut before anything else goes.
  target_.StateDropped.Disconnect(dropConnection_);
  wire_.Cancel();
}

void SchematicEditor::DropTools() {
  // The test has to come before wire_.Cancel() below, while the tool still knows that a wire was
  // under way.
  if (wire_.Active()) {
    canvas_.Show(Overlay::TempDot, false);
    canvas_.Show(Overlay::TempWire, false);
  }
  wire_.Cancel();
  move_.Cancel();
  palette_.Cancel();
  select_.Cancel();
}

void SchematicEditor::RecordStep(const char* verbKey, const std::string& name) {
  target_.Document().Commit(StepLabel(target_, verbKey, name));
}

// ---- pointer events ----

void SchematicEditor::MouseMove(int buttons, int /*shift*/, double x, double y) {
  EditorState& ed = target_.Editor();
  canvas_.Show(Overlay::PartBorder, false);
  bool moving = (buttons & kLeftButton) && move_.Active();
  // During a move the stored object under the pointer is left as it is; hit testing resumes once
  // the move is over.
  if (moving) {
    move_.Step(x, y);
    return;
  }
  int ix = static_cast<int>(std::trunc(x));
  int iy = static_cast<int>(std::trunc(y));
  ed.ObjUnderMouse = ObjectAt(target_, ix, iy);
  ShowHoverInfo(ed.ObjUnderMouse, x, y);
  if (wire_.Active()) {
    wire_.Hover(ix, iy, x, y);
  } else if (select_.Banding()) {
    select_.BandTo(x, y);
  } else {
    select_.Hover(ix, iy);
  }
}

void SchematicEditor::MouseDown(int button, int shift, double x, double y) {
  EditorState& ed = target_.Editor();
  if (button == kRightButton) {
    // Not while a part is moved either: a command from the menu (a rename, a removal) would
    // leave the move holding a part that is no longer the one it took.
    if (!wire_.Active() && !move_.Active()) ContextMenu();
    return;
  }
  if (button != kLeftButton) return;
  const bool ctrl = (shift & kCtrlMask) != 0;
  canvas_.Show(Overlay::TempWire, false);
  if (wire_.Active()) {
    ClearSelection();
    wire_.Click(x, y);
    // The click may have finished the wire, so the line to the pointer comes back only when
    // another leg can follow.
    if (wire_.Active()) canvas_.Show(Overlay::TempWire, true);
    return;
  }
  if (auto part = std::get_if<clsPart*>(&ed.ObjUnderMouse)) {
    clsPart& p = **part;
    int ix = static_cast<int>(std::trunc(x)), iy = static_cast<int>(std::trunc(y));
    // PinAt takes positions relative to the part: a press at x 130 on a part with Left 100 is
    // tested at 30.
    clsPin* pin = PinAt(p, ix - p.Left, iy - p.Top);
    if (!pin) {
      // Kept as a key and looked up again in MouseUp, where a part that is gone simply yields
      // null.
      pressedPart_ = p.Key;
      pressedWithCtrl_ = ctrl;
      // A press on a part of the selection takes the whole selection along.
      if (p.Selected && ed.HasSelection) {
        move_.StartGroup(x, y);
      } else {
        if (!ctrl) ClearSelection();
        move_.Start(p, x, y);
      }
      return;
    }
    ClearSelection();
    if (!pin->Connected()) {
      wire_.Start(*pin, ix, iy);
    } else {
      view_.SetStatusText(1, target_.Text("Status_PinInUse"));
    }
    return;
  }
  // No move starts from a wire, so it is selected on the press and need not wait for the release.
  if (std::holds_alternative<clsWire*>(ed.ObjUnderMouse)) {
    ClickSelect(ed.ObjUnderMouse, ctrl);
    return;
  }
  if (!ctrl) ClearSelection();
  select_.StartBand(x, y);
}

void SchematicEditor::MouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {
  canvas_.SetPointer(PointerShape::Arrow);
  if (select_.Banding()) select_.EndBand();
  if (move_.Active()) {
    // Finish settles whether the part stayed put, so it must run before StayedPut is asked.
    move_.Finish();
    clsPart* pressed = target_.Parts().Find(pressedPart_);
    if (move_.StayedPut() && pressed) ClickSelect(pressed, pressedWithCtrl_);
  }
}

void SchematicEditor::DoubleClick() {
  OpenPropertiesDialog();
}

bool SchematicEditor::WindowKeyDown(int keyCode, int /*shift*/) {
  // A palette drag comes before everything else: keys it does not use are reported as unhandled
  // and never reach the Escape steps below.
  if (palette_.Active()) {
    switch (keyCode) {
      case kKeyEscape:
        palette_.Cancel();
        return true;
      case kKeyR:
      case kKeyX:
      case kKeyY:
        palette_.Turn(keyCode == kKeyR   ? PaletteDropTool::Turn::Rotate
                      : keyCode == kKeyX ? PaletteDropTool::Turn::MirrorX
                                         : PaletteDropTool::Turn::MirrorY);
        return true;
      default:
        return false;
    }
  }
  if (keyCode != kKeyEscape) return false;
  // One Escape undoes one thing, in this order: the wire, the move, the selection.
  if (wire_.Active()) {
    canvas_.Show(Overlay::TempDot, false);
    canvas_.Show(Overlay::TempWire, false);
    wire_.Cancel();
    target_.RedrawSchematic();
    return true;
  }
  if (move_.Active()) {
    move_.Cancel();
    target_.RedrawSchematic();
    return true;
  }
  if (target_.Editor().HasSelection) {
    ClearSelection();
    return true;
  }
  return false;
}

bool SchematicEditor::CancelUnderWay() {
  // Without this test an Escape with nothing under way would fall through to the branch that
  // clears the selection.
  if (!palette_.Active() && !wire_.Active() && !move_.Active()) return false;
  return WindowKeyDown(kKeyEscape, 0);
}

bool SchematicEditor::CanvasKeyDown(int keyCode, int shift) {
  EditorState& ed = target_.Editor();
  // The whole shift state is compared, so Ctrl with Shift (2 + 1 = 3) does not match.
  if (keyCode == kKeyC && shift == kCtrlMask && target_.ScreenShotEnabled()) {
    view_.CopySchematic();
    return true;
  }
  if (keyCode == kKeyA && shift == kCtrlMask) {
    // The key counts as handled even when a wire or a move keeps it from selecting.
    if (!wire_.Active() && !move_.Active()) SelectAll();
    return true;
  }
  if (shift != 0 || wire_.Active() || move_.Active()) return false;
  if (keyCode == kKeyDelete) {
    // The selection goes first; the object under the pointer is deleted only when nothing is
    // selected.
    if (ed.HasSelection) {
      Erase();
    } else if (std::holds_alternative<clsPart*>(ed.ObjUnderMouse) ||
               std::holds_alternative<clsWire*>(ed.ObjUnderMouse)) {
      DeleteObject();
    } else {
      return false;
    }
    return true;
  }
  if (keyCode == kKeyR || keyCode == kKeyX || keyCode == kKeyY) {
    if (!CommandPart()) return false;
    if (keyCode == kKeyR) RotateObject();
    if (keyCode == kKeyX) FlipObjectH();
    if (keyCode == kKeyY) FlipObjectV();
    return true;
  }
  return false;
}

// ---- the palette drag ----

void SchematicEditor::PalettePress(int box, int button, double x, double y) {
  const PaletteEntry* e = PaletteBox(box);
  if (button != kLeftButton || !e) return;
  palette_.Press(*e, x, y);
}

void SchematicEditor::PaletteMove(int box, int buttons, double x, double y) {
  const PaletteEntry* e = PaletteBox(box);
  // Here buttons is a set, so the left one is masked out: left and right together give 3, which a
  // plain comparison with 1 would miss.
  if (!(buttons & kLeftButton) || !palette_.Active() || !e) return;
  palette_.Move(*e, x, y);
}

void SchematicEditor::PaletteRelease(int box, int button, double x, double y) {
  const PaletteEntry* e = PaletteBox(box);
  if (button != kLeftButton || !palette_.Active() || !e) return;
  palette_.Release(*e, x, y);
}

}  // namespace kes
