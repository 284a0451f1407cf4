/*
 * Runs two kinds of drag: moving a part that is on the canvas, and pulling a new one out of the
 * palette. Both move a drag image owned by the view, snap the centre of the symbol to the 8-pixel
 * grid, keep it inside the canvas and ask AreaOccupied whether the place is free. A move goes
 * through StartMove, DragStep and EndMove; a palette drag goes through PalettePress, PaletteMove
 * and PaletteRelease. They share image_, the cached image position and the drag fields of the
 * editor state, where DragX and DragY are centres while image positions are top left corners.
 */
#include <cmath>

#include "base/Numbers.h"
#include "editor/EditTarget.h"
#include "editor/SchematicEditor.h"
#include "model/Catalogue.h"

namespace kes {

namespace {

int Round(double v) {
  return static_cast<int>(RoundHalfEven(v));
}

}  // namespace

int SchematicEditor::WindowX(int canvasX) const {
  return view_.CanvasWindowLeft() + canvasX;
}

int SchematicEditor::WindowY(int canvasY) const {
  return view_.CanvasWindowTop() + canvasY;
}

bool SchematicEditor::OverVisibleCanvas(int mx, int my) const {
  int vl = view_.ViewportWindowLeft(), vt = view_.ViewportWindowTop();
  if (mx < vl || my < vt || mx >= vl + view_.VisibleWidth() || my >= vt + view_.VisibleHeight())
    return false;
  // A point inside the viewport can still miss the canvas, for instance when the canvas is smaller
  // than the viewport, so both are tested.
  int px = mx - view_.CanvasWindowLeft();
  int py = my - view_.CanvasWindowTop();
  return px >= 0 && py >= 0 && px < view_.CanvasWidth() && py < view_.CanvasHeight();
}

void SchematicEditor::PlaceDragImage(int windowLeft, int windowTop) {
  if (windowLeft == imageLeft_ && windowTop == imageTop_) return;
  imageLeft_ = windowLeft;
  imageTop_ = windowTop;
  view_.MoveDragImage(windowLeft, windowTop);
}

// ---- moving a part on the canvas ----

void SchematicEditor::StartMove(clsPart& part, double x, double y) {
  EditorState& ed = target_.Editor();
  int cx = part.Left + part.Width / 2, cy = part.Top + part.Height / 2;
  ed.GrabOffsetX = static_cast<float>(x - cx);
  ed.GrabOffsetY = static_cast<float>(y - cy);
  ed.LastDragX = static_cast<float>(cx);
  ed.LastDragY = static_cast<float>(cy);
  ed.DragX = static_cast<float>(cx);
  ed.DragY = static_cast<float>(cy);
  ed.DraggingPart = true;
  image_ = {part.Class(), part.Rotation(), part.Flipped(), part.Key, part.Width, part.Height};
  // With these set to the part's own corner, a release without a single DragStep puts the part
  // back where it stood.
  imageCanvasLeft_ = part.Left;
  imageCanvasTop_ = part.Top;
  view_.ShowDragImage(image_);
  // Forgets where the previous drag left its image; otherwise PlaceDragImage would skip the move
  // if this drag begins at that same spot.
  imageLeft_ = imageTop_ = -1;
  PlaceDragImage(WindowX(part.Left), WindowY(part.Top));
  // AreaOccupied passes over invisible parts, so the hidden part does not collide with its own old
  // place. EndMove shows it again.
  part.Visible(false);
}

void SchematicEditor::DragStep(double x, double y) {
  EditorState& ed = target_.Editor();
  const int w = image_.width, h = image_.height;
  const int cw = view_.CanvasWidth(), ch = view_.CanvasHeight();
  double dx = SnapToGrid(x - ed.GrabOffsetX);
  double dy = SnapToGrid(y - ed.GrabOffsetY);

  // The canvas limits come first and keep the centre a whole number of steps from the edge. For a
  // width of 40 on a canvas 801 wide, the smallest centre is 24 and the largest is 800 - 24 = 776.
  if (dx - w / 2 < 0) dx = 8 * FitSteps(w);
  if (dx + w / 2 > cw - 2) dx = cw - 1 - 8 * FitSteps(w);
  if (dy - h / 2 < 0) dy = 8 * FitSteps(h);
  if (dy + h / 2 > ch - 2) dy = ch - 1 - 8 * FitSteps(h);

  // The part may stand one grid step beyond the visible edge while the view scrolls towards it.
  auto visibleLimit = [&](double& d, int size, ScrollBar bar, int visible) {
    // One scroll unit is 8 pixels. The result is the scroll direction, or 0 if the bar is already
    // at its end. With value 10 and size 40 the view starts at 80; a centre of 72 is pulled to 80
    // + 8 * (27 / 8 - 1) = 96, so the part begins at 76, slightly outside, and -1 is returned.
    int value = view_.ScrollValue(bar);
    int v = 8 * value;
    if (d - size / 2 < v) {
      d = v + 8 * (Round(size / 2.0 + 7) / 8 - 1);
      return value > 0 ? -1 : 0;
    }
    if (d + size / 2 > v + visible + 1) {
      d = 8 * (Round(v + visible + 1 - size / 2.0) / 8 + 1);
      return value < view_.ScrollMax(bar) ? 1 : 0;
    }
    return 0;
  };
  int scrollX = visibleLimit(dx, w, ScrollBar::Horizontal, view_.VisibleWidth());
  int scrollY = visibleLimit(dy, h, ScrollBar::Vertical, view_.VisibleHeight());
  ed.DragX = static_cast<float>(dx);
  ed.DragY = static_cast<float>(dy);

  double lastX = ed.LastDragX.value_or(dx), lastY = ed.LastDragY.value_or(dy);
  // Less than one grid step from the last accepted place is no move, so small pointer motions
  // cause neither a collision test nor scrolling.
  if (std::abs(dx - lastX) >= 8 || std::abs(dy - lastY) >= 8) {
    bool occupied = AreaOccupied(target_, MakeRect(dx - w / 2, dy - h / 2, w, h));
    SetPointer(occupied ? PointerShape::NoDrop : PointerShape::Arrow);
    if (scrollX) {
      view_.SetScrollValue(ScrollBar::Horizontal,
                           view_.ScrollValue(ScrollBar::Horizontal) + scrollX);
    }
    if (scrollY) {
      view_.SetScrollValue(ScrollBar::Vertical, view_.ScrollValue(ScrollBar::Vertical) + scrollY);
    }
    // The image stays over the same spot of the canvas while it scrolls.
    PlaceDragImage(WindowX(imageCanvasLeft_), WindowY(imageCanvasTop_));
    view_.RepaintViewport();
    if (scrollX || scrollY) view_.Pause(26);
    // The view has scrolled by now, but LastDragX and LastDragY keep the last free place. The next
    // step is measured from there, and a release still lands there.
    if (occupied) return;
    ed.LastDragX = ed.DragX;
    ed.LastDragY = ed.DragY;
  }
  // Only a place that passed the collision test is shown: the release lands there.
  imageCanvasLeft_ = static_cast<int>(*ed.LastDragX) - w / 2;
  imageCanvasTop_ = static_cast<int>(*ed.LastDragY) - h / 2;
  PlaceDragImage(WindowX(imageCanvasLeft_), WindowY(imageCanvasTop_));
  view_.RepaintViewport();
}

void SchematicEditor::EndMove() {
  EditorState& ed = target_.Editor();
  ed.DraggingPart = false;
  view_.HideDragImage();
  // The part is looked up by the key StartMove stored in the tag, so the key must not change
  // during a drag. If it is not found, nothing is placed.
  if (clsPart* part = target_.Parts().Find(image_.tag)) {
    part->Left = imageCanvasLeft_;
    part->Top = imageCanvasTop_;
    part->Visible(true);
  }
}

// ---- the palette drag ----

void SchematicEditor::PalettePress(int box, int button, double x, double y) {
  const PaletteEntry* e = PaletteBox(box);
  if (button != kLeftButton || !e) return;
  // A class without a catalogue size is dragged as 0 by 0, so the halvings below still work.
  SymbolSize size = Catalogue::SizeOf(e->partClass, e->rotation).value_or(SymbolSize{0, 0});
  image_ = {e->partClass, e->rotation, false, "", size.Width, size.Height};
  paletteDrag_ = true;
  view_.ShowDragImage(image_);
  imageLeft_ = imageTop_ = -1;
  // The press comes relative to the palette box; adding the box's corner gives window coordinates,
  // and half the size centres the image on the pointer.
  PlaceDragImage(e->left + Round(x) + 1 - size.Width / 2, e->top + Round(y) + 1 - size.Height / 2);
  // With no accepted place, the first candidate over the canvas is bound to be tested, whatever an
  // earlier drag left behind.
  target_.Editor().LastDragX.reset();
  target_.Editor().LastDragY.reset();
}

// The move steps over the visible canvas: snap, clamp, test and accept. False when the
// candidate is refused (the image stays where it was).
bool SchematicEditor::PaletteCandidate(int mx, int my) {
  EditorState& ed = target_.Editor();
  const int w = image_.width, h = image_.height;
  auto clampAxis = [&](double& d, int size, ScrollBar bar, int visible, int canvas) {
    // Unlike the limits in DragStep, these keep the symbol within the visible part and never
    // scroll. With the view at 80, 400 pixels visible and size 40, a centre of 88 becomes 80 + 24
    // = 104 and one of 472 becomes 80 + 8 * 47 = 456. The canvas edge is checked before the view's
    // edge on each side.
    int v = 8 * view_.ScrollValue(bar);
    bool clamped = false;
    if (d - size / 2 < 0) {
      d = 8 * FitSteps(size);
      clamped = true;
    } else if (d - size / 2 < v) {
      d = v + 8 * FitSteps(size);
      clamped = true;
    }
    if (d + size / 2 > canvas - 2) {
      d = canvas - 1 - 8 * FitSteps(size);
      clamped = true;
    } else if (d + size / 2 > v + visible - 1) {
      d = v + 8 * std::floor(Round(visible - size / 2.0 - 1) / 8.0);
      clamped = true;
    }
    return clamped;
  };
  double px = mx - view_.CanvasWindowLeft();
  double py = my - view_.CanvasWindowTop();
  double dx = SnapToGrid(px), dy = SnapToGrid(py);
  bool clampedX =
      clampAxis(dx, w, ScrollBar::Horizontal, view_.VisibleWidth(), view_.CanvasWidth());
  bool clampedY =
      clampAxis(dy, h, ScrollBar::Vertical, view_.VisibleHeight(), view_.CanvasHeight());
  ed.DragX = static_cast<float>(dx);
  ed.DragY = static_cast<float>(dy);
  // The test is skipped within a grid step of the last accepted place, which was already found
  // free. It runs when there is no such place yet or when a limit shifted the candidate.
  if (!ed.LastDragX || !ed.LastDragY || std::abs(dx - *ed.LastDragX) >= 8 ||
      std::abs(dy - *ed.LastDragY) >= 8 || clampedX || clampedY) {
    if (AreaOccupied(target_, MakeRect(dx - w / 2, dy - h / 2, w, h))) {
      SetPointer(PointerShape::NoDrop);
      return false;
    }
    SetPointer(PointerShape::Arrow);
  }
  ed.LastDragX = ed.DragX;
  ed.LastDragY = ed.DragY;
  PlaceDragImage(WindowX(static_cast<int>(dx) - w / 2), WindowY(static_cast<int>(dy) - h / 2));
  return true;
}

void SchematicEditor::PaletteMove(int box, int buttons, double x, double y) {
  const PaletteEntry* e = PaletteBox(box);
  if (!(buttons & kLeftButton) || !paletteDrag_ || !e) return;
  int mx = e->left + Round(x), my = e->top + Round(y);
  // Off the visible canvas the image follows the pointer without snapping, and the arrow replaces
  // any refusal shown earlier.
  if (!OverVisibleCanvas(mx, my)) {
    SetPointer(PointerShape::Arrow);
    PlaceDragImage(mx + 1 - image_.width / 2, my + 1 - image_.height / 2);
    return;
  }
  PaletteCandidate(mx, my);
}

void SchematicEditor::PaletteRelease(int box, int button, double x, double y) {
  const PaletteEntry* e = PaletteBox(box);
  if (button != kLeftButton || !paletteDrag_ || !e) return;
  paletteDrag_ = false;
  view_.HideDragImage();
  int mx = e->left + Round(x), my = e->top + Round(y);
  // The verdict of the last move is held in the pointer shape, so it has to be read before the
  // arrow is put back.
  bool refused = pointer_ == PointerShape::NoDrop;
  SetPointer(PointerShape::Arrow);
  if (refused || !OverVisibleCanvas(mx, my)) return;
  // The place is tested for where the button went up, even without a move there.
  if (!PaletteCandidate(mx, my)) {
    // The failed test has just set the no-drop shape, which must not outlast the drag.
    SetPointer(PointerShape::Arrow);
    return;
  }
  EditorState& ed = target_.Editor();
  // Centres become corners with the same halving the collision test used, so the new part covers
  // exactly the tested rectangle.
  target_.Parts().AddNew(image_.partClass, image_.flipped, image_.rotation,
                         static_cast<int>(ed.DragX) - image_.width / 2,
                         static_cast<int>(ed.DragY) - image_.height / 2);
  target_.RedrawSchematic();
}

}  // namespace kes
