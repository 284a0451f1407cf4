#include "editor/SchematicEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Numbers.h"
#include "editor/EditTarget.h"
#include "editor/HitTest.h"
#include "model/Geometry.h"

namespace kes {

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

const PaletteEntry* PaletteBox(int index) {
  for (const PaletteEntry& e : Palette()) {
    if (e.index == index) return &e;
  }
  return nullptr;
}

SchematicEditor::SchematicEditor(EditTarget& target, IEditorView& view)
    : target_(target), view_(view) {}

// ---- overlays and pointer ----

void SchematicEditor::SetShape(Overlay which, const OverlayShape& s) {
  OverlayShape& cur = shapes_[static_cast<int>(which)];
  if (cur == s) return;
  cur = s;
  view_.SetOverlay(which, s);
}

void SchematicEditor::Show(Overlay which, bool visible) {
  OverlayShape s = Shape(which);
  s.visible = visible;
  SetShape(which, s);
}

void SchematicEditor::PlaceRect(Overlay which, int left, int top, int width, int height) {
  OverlayShape s = Shape(which);
  s.left = left;
  s.top = top;
  s.width = width;
  s.height = height;
  SetShape(which, s);
}

void SchematicEditor::SetTempWireEnd(int x, int y) {
  OverlayShape s = Shape(Overlay::TempWire);
  s.x2 = x;
  s.y2 = y;
  SetShape(Overlay::TempWire, s);
}

void SchematicEditor::SetTempWireStart(int x, int y) {
  OverlayShape s = Shape(Overlay::TempWire);
  s.x1 = x;
  s.y1 = y;
  SetShape(Overlay::TempWire, s);
}

void SchematicEditor::SetPointer(PointerShape p) {
  pointer_ = p;
  view_.SetPointer(p);
}

// PartBorder on the part and PinDot on a free pin under the pointer; with dotsOnly (while a
// wire is drawn) only the pins of junction dots are marked.
void SchematicEditor::ShowPartMarks(clsPart& part, int x, int y, bool dotsOnly) {
  PlaceRect(Overlay::PartBorder, part.Left, part.Top, part.Width, part.Height);
  Show(Overlay::PartBorder, true);
  clsPin* pin = PinAt(part, x - part.Left, y - part.Top);
  if (pin && (!dotsOnly || part.IsClass("DOT"))) {
    PlaceRect(Overlay::PinDot, part.Left + pin->Center.X - 3, part.Top + pin->Center.Y - 3, 7, 7);
    Show(Overlay::PinDot, !pin->Connected());
  } else {
    Show(Overlay::PinDot, false);
  }
}

void SchematicEditor::SetCaptions() {
  bool sel = target_.Editor().HasSelection;
  view_.SetButtonCaptions(
      target_.Text(sel ? "MainForm_BtnCopySelectedObjects" : "MainForm_BtnCopyFullCircuit"),
      target_.Text(sel ? "MainForm_BtnEraseSelectedObjects" : "MainForm_BtnEraseFullCircuit"));
}

// ---- pointer events ----

void SchematicEditor::MouseMove(int buttons, int /*shift*/, double x, double y) {
  EditorState& ed = target_.Editor();
  Show(Overlay::PartBorder, false);
  bool moving = (buttons & kLeftButton) && ed.DraggingPart;
  if (!moving) {
    int ix = static_cast<int>(std::trunc(x));
    int iy = static_cast<int>(std::trunc(y));
    ed.ObjUnderMouse = ObjectAt(target_, ix, iy);
    ShowHoverInfo(ed.ObjUnderMouse, x, y);
    if (ed.DrawingWire) {
      HoverWhileDrawing(ix, iy, x, y);
    } else if (Shown(Overlay::SelectBorder)) {
      int ax = ed.SelectAnchor.X, ay = ed.SelectAnchor.Y;
      int px = static_cast<int>(RoundHalfEven(x)), py = static_cast<int>(RoundHalfEven(y));
      PlaceRect(Overlay::SelectBorder, std::min(ax, px), std::min(ay, py), std::abs(px - ax),
                std::abs(py - ay));
      Show(Overlay::SelectBorder, true);
    } else if (auto part = std::get_if<clsPart*>(&ed.ObjUnderMouse)) {
      ShowPartMarks(**part, ix, iy, false);
    } else {
      Show(Overlay::PinDot, false);
    }
  }
  if (moving) DragStep(x, y);
}

void SchematicEditor::MouseDown(int button, int /*shift*/, double x, double y) {
  EditorState& ed = target_.Editor();
  if (button == kRightButton) {
    // Not while a part is moved either: a command from the menu (a rename, a removal) would
    // leave the move holding a part that is no longer the one it took.
    if (!ed.DrawingWire && !ed.DraggingPart) ContextMenu();
    return;
  }
  if (button != kLeftButton) return;
  ClearSelection();
  Show(Overlay::TempWire, false);
  ed.WireEndOk = false;
  if (ed.DrawingWire) {
    WireClick(x, y);
    if (ed.DrawingWire) Show(Overlay::TempWire, true);
    return;
  }
  if (auto part = std::get_if<clsPart*>(&ed.ObjUnderMouse)) {
    clsPart& p = **part;
    int ix = static_cast<int>(std::trunc(x)), iy = static_cast<int>(std::trunc(y));
    clsPin* pin = PinAt(p, ix - p.Left, iy - p.Top);
    if (!pin) {
      bool anyConnected = false;
      for (const clsPin& q : p.Pins) anyConnected = anyConnected || q.Connected();
      if (anyConnected) {
        SetPointer(PointerShape::NoDrop);
      } else {
        StartMove(p, x, y);
      }
    } else if (!pin->Connected()) {
      StartWire(*pin, ix, iy);
    }
    return;
  }
  int ax = static_cast<int>(RoundHalfEven(x)), ay = static_cast<int>(RoundHalfEven(y));
  ed.SelectAnchor = {ax, ay};
  PlaceRect(Overlay::SelectBorder, ax, ay, 0, 0);
  Show(Overlay::SelectBorder, true);
}

void SchematicEditor::MouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {
  SetPointer(PointerShape::Arrow);
  if (Shown(Overlay::SelectBorder)) {
    const OverlayShape& s = Shape(Overlay::SelectBorder);
    Rect r = MakeRect(s.left, s.top, s.width, s.height);
    Show(Overlay::SelectBorder, false);
    SelectInRect(r);
  }
  if (target_.Editor().DraggingPart) EndMove();
}

void SchematicEditor::DoubleClick() {
  OpenPropertiesDialog();
}

bool SchematicEditor::WindowKeyDown(int keyCode, int /*shift*/) {
  EditorState& ed = target_.Editor();
  if (keyCode != kKeyEscape || !ed.DrawingWire) return false;
  ed.DrawingWire = false;
  Show(Overlay::TempDot, false);
  Show(Overlay::TempWire, false);
  if (ed.NewBranch) {
    if (clsPin* s = ed.NewBranch->StartPin()) s->Branch = nullptr;
  }
  // The segments go with the branch: nothing may keep naming them.
  ed.WireFrom = std::monostate{};
  ed.NewBranch.reset();
  target_.RedrawSchematic();
  return true;
}

bool SchematicEditor::CanvasKeyDown(int keyCode, int shift) {
  if (keyCode == kKeyC && shift == kCtrlMask && target_.ScreenShotEnabled()) {
    view_.CopySchematic();
    return true;
  }
  if (keyCode == kKeyDelete && target_.Editor().HasSelection) {
    Erase();
    return true;
  }
  return false;
}

// ---- selection ----

void SchematicEditor::SelectInRect(const Rect& r) {
  EditorState& ed = target_.Editor();
  for (clsPart& part : target_.Parts()) {
    Rect p = MakeRect(part.Left, part.Top, part.Width, part.Height);
    if (r.Top < p.LastY() && p.Top < r.LastY() && r.Left < p.LastX() && p.Left < r.LastX()) {
      part.Selected = true;
      ed.HasSelection = true;
    }
  }
  for (clsNode& n : target_.Nodes()) {
    for (clsBranch& b : n.Branches) {
      for (const clsWire& w : b.Wires) {
        if (r.Top < w.Bottom() && w.Top() < r.LastY() && r.Left < w.Right() &&
            w.Left() < r.LastX()) {
          b.Selected = true;
          n.Selected = true;
          ed.HasSelection = true;
          break;
        }
      }
    }
  }
  if (ed.HasSelection) SetCaptions();
  target_.RedrawSchematic();
}

void SchematicEditor::ClearSelection() {
  for (clsPart& part : target_.Parts()) part.Selected = false;
  for (clsNode& n : target_.Nodes()) {
    n.Selected = false;
    for (clsBranch& b : n.Branches) b.Selected = false;
  }
  target_.Editor().HasSelection = false;
  SetCaptions();
  target_.RedrawSchematic();
}

}  // namespace kes
