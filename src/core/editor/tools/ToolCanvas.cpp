/*
 * Stands between the tools and the view: it remembers the overlay shapes, pointer and drag image
 * position last sent. Overlay changes copy the stored shape, alter some fields and pass through
 * SetShape, which drops those that change nothing. The other methods edit the selection flags on
 * parts, nodes and branches, and convert between canvas and window pixels under the current scroll
 * and zoom.
 */
#include "editor/tools/ToolCanvas.h"

#include <cmath>

#include "base/Numbers.h"
#include "editor/EditTarget.h"
#include "editor/HitTest.h"
#include "model/Geometry.h"

namespace kes {

void ToolCanvas::SetShape(Overlay which, const OverlayShape& s) {
  OverlayShape& cur = shapes_[static_cast<int>(which)];
  if (cur == s) return;
  cur = s;
  view_.SetOverlay(which, s);
}

void ToolCanvas::Show(Overlay which, bool visible) {
  OverlayShape s = Shape(which);
  s.visible = visible;
  SetShape(which, s);
}

void ToolCanvas::PlaceRect(Overlay which, int left, int top, int width, int height) {
  OverlayShape s = Shape(which);
  s.left = left;
  s.top = top;
  s.width = width;
  s.height = height;
  SetShape(which, s);
}

void ToolCanvas::SetTempWireEnd(int x, int y) {
  OverlayShape s = Shape(Overlay::TempWire);
  s.x2 = x;
  s.y2 = y;
  SetShape(Overlay::TempWire, s);
}

void ToolCanvas::SetTempWireStart(int x, int y) {
  OverlayShape s = Shape(Overlay::TempWire);
  s.x1 = x;
  s.y1 = y;
  SetShape(Overlay::TempWire, s);
}

// Unlike the overlays, the pointer goes to the view on each call, even when the shape is the same.
void ToolCanvas::SetPointer(PointerShape p) {
  pointer_ = p;
  view_.SetPointer(p);
}

void ToolCanvas::ShowPartMarks(clsPart& part, int x, int y, bool dotsOnly) {
  PlaceRect(Overlay::PartBorder, part.Left, part.Top, part.Width, part.Height);
  Show(Overlay::PartBorder, true);
  // PinAt is given the position relative to the part's corner, not the canvas.
  clsPin* pin = PinAt(part, x - part.Left, y - part.Top);
  if (pin && (!dotsOnly || part.IsClass("DOT"))) {
    // A 7 by 7 mark reaches 3 pixels to each side of the pin's centre.
    PlaceRect(Overlay::PinDot, part.Left + pin->Center.X - 3, part.Top + pin->Center.Y - 3, 7, 7);
    Show(Overlay::PinDot, !pin->Connected());
  } else {
    Show(Overlay::PinDot, false);
  }
}

void ToolCanvas::SetCaptions() {
  bool sel = target_.Editor().HasSelection;
  view_.SetButtonCaptions(
      target_.Text(sel ? "MainForm_BtnCopySelectedObjects" : "MainForm_BtnCopyFullCircuit"),
      target_.Text(sel ? "MainForm_BtnEraseSelectedObjects" : "MainForm_BtnEraseFullCircuit"));
}

// Adds to the selection and clears nothing, so earlier selected objects stay selected. Overlap is
// enough; an object need not lie wholly inside the rectangle.
void ToolCanvas::SelectInRect(const Rect& r) {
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
          // One touched segment selects its whole branch and marks the node, so the branch's other
          // segments need no test.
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

void ToolCanvas::ClearSelection() {
  for (clsPart& part : target_.Parts()) part.Selected = false;
  for (clsNode& n : target_.Nodes()) {
    n.Selected = false;
    for (clsBranch& b : n.Branches) b.Selected = false;
  }
  target_.Editor().HasSelection = false;
  SetCaptions();
  target_.RedrawSchematic();
}

// At 100 % every conversion is the identity: the positions of the unzoomed view stay exact.
int ToolCanvas::Scaled(int length) const {
  const double zoom = view_.Zoom();
  // Example: a length of 48 at zoom 0.75 gives 36 window pixels.
  return zoom == 1.0 ? length : static_cast<int>(RoundHalfEven(length * zoom));
}

int ToolCanvas::WindowX(int canvasX) const {
  return view_.CanvasWindowLeft() + Scaled(canvasX);
}

int ToolCanvas::WindowY(int canvasY) const {
  return view_.CanvasWindowTop() + Scaled(canvasY);
}

double ToolCanvas::CanvasX(int windowX) const {
  const double zoom = view_.Zoom();
  const int offset = windowX - view_.CanvasWindowLeft();
  // Floor keeps positions left of the canvas negative: offset -1 at zoom 2 gives -1, where
  // truncation would give 0 and OverVisibleCanvas would take it for the first canvas pixel.
  return zoom == 1.0 ? offset : std::floor(offset / zoom);
}

double ToolCanvas::CanvasY(int windowY) const {
  const double zoom = view_.Zoom();
  const int offset = windowY - view_.CanvasWindowTop();
  return zoom == 1.0 ? offset : std::floor(offset / zoom);
}

// Two tests are needed: the viewport's edges in window pixels, then the canvas's own bounds, since
// the canvas may end before the viewport does. Right and bottom edges are exclusive.
bool ToolCanvas::OverVisibleCanvas(int mx, int my) const {
  int vl = view_.ViewportWindowLeft(), vt = view_.ViewportWindowTop();
  if (mx < vl || my < vt || mx >= vl + Scaled(view_.VisibleWidth()) ||
      my >= vt + Scaled(view_.VisibleHeight()))
    return false;
  const double px = CanvasX(mx), py = CanvasY(my);
  return px >= 0 && py >= 0 && px < view_.CanvasWidth() && py < view_.CanvasHeight();
}

void ToolCanvas::ShowDragImage(const DragImageInfo& image) {
  view_.ShowDragImage(image);
  imageLeft_ = imageTop_ = -1;
}

void ToolCanvas::PlaceDragImage(int windowLeft, int windowTop) {
  // The view hears only of a changed position, so pointer moves within one grid step cost it
  // nothing.
  if (windowLeft == imageLeft_ && windowTop == imageTop_) return;
  imageLeft_ = windowLeft;
  imageTop_ = windowTop;
  view_.MoveDragImage(windowLeft, windowTop);
}

std::string StepLabel(const EditTarget& target, const char* verbKey, const std::string& name) {
  std::string label = target.Text(verbKey);
  if (!name.empty()) label += " " + name;
  return label;
}

}  // namespace kes
