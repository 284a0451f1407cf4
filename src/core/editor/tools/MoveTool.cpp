/*
 * Moves one part or the whole selection, in the order Start or StartGroup, Step, then Finish or
 * Cancel. While dragging, the parts keep their positions in the model: a single part is hidden
 * behind a drag image, and a group is stood for by a border. Step remembers the last place that
 * passed the collision test, and Finish writes that place to the model, lets the wires follow and
 * commits the step. Parts are held by key and looked up when needed.
 */
#include "editor/tools/MoveTool.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "editor/EditTarget.h"
#include "editor/Occupancy.h"
#include "editor/WireRouting.h"
#include "editor/tools/ToolCanvas.h"
#include "model/Geometry.h"

namespace kes {

namespace {

int Round(double v) {
  return static_cast<int>(RoundHalfEven(v));
}

}  // namespace

// Depends on group_: the single part is found by the key in the drag image, a group by its list of
// keys. Keys no longer found are left out, so the set may be empty.
std::set<const clsPart*> MoveTool::MovingParts() const {
  std::set<const clsPart*> parts;
  const EditTarget& target = canvas_.Target();
  if (!group_) {
    if (const clsPart* p = target.Parts().Find(image_.tag)) parts.insert(p);
    return parts;
  }
  for (const std::string& key : groupKeys_) {
    if (const clsPart* p = target.Parts().Find(key)) parts.insert(p);
  }
  return parts;
}

void MoveTool::StartGroup(double x, double y) {
  EditTarget& target = canvas_.Target();
  groupKeys_.clear();
  int left = 0, top = 0, right = 0, bottom = 0;
  for (const clsPart& p : target.Parts()) {
    if (!p.Selected) continue;
    // The first selected part sets the box, which the others then widen; starting from zeros would
    // always stretch it to the canvas corner.
    if (groupKeys_.empty()) {
      left = p.Left, top = p.Top, right = p.Left + p.Width, bottom = p.Top + p.Height;
    }
    left = std::min(left, p.Left);
    top = std::min(top, p.Top);
    right = std::max(right, p.Left + p.Width);
    bottom = std::max(bottom, p.Top + p.Height);
    groupKeys_.push_back(p.Key);
  }
  // With nothing selected no move starts, and active_ is left as it was.
  if (groupKeys_.empty()) return;
  group_ = true;
  active_ = true;
  stayedPut_ = false;
  dragged_ = false;
  groupBox_ = {left, top, right - left, bottom - top};
  pressX_ = x;
  pressY_ = y;
  groupDx_ = groupDy_ = 0;
  target.Editor().DraggingPart = true;
}

// The offset snaps to whole grid steps, so that every part keeps its place on the grid.
void MoveTool::StepGroup(double x, double y) {
  EditTarget& target = canvas_.Target();
  IEditorView& view = canvas_.View();
  int dx = static_cast<int>(SnapToGrid(x - pressX_));
  int dy = static_cast<int>(SnapToGrid(y - pressY_));
  const Rect& b = groupBox_;
  // The box may go left by at most its own Left, and right until its edge reaches the last column:
  // a box from 40 to 100 on a canvas 800 wide can shift from -40 to 699.
  dx = std::clamp(dx, -b.Left, view.CanvasWidth() - 1 - (b.Left + b.Width));
  dy = std::clamp(dy, -b.Top, view.CanvasHeight() - 1 - (b.Top + b.Height));
  if (dx != groupDx_ || dy != groupDy_) {
    // Set even when the place turns out occupied, so an attempted drag is not taken for a click.
    dragged_ = true;
    // The parts still stand at their old places during the drag, so the moving set is passed to
    // the test along with each shifted rectangle.
    const std::set<const clsPart*> moving = MovingParts();
    bool occupied = false;
    for (const clsPart* p : moving) {
      occupied =
          occupied ||
          AreaOccupied(target, MakeRect(p->Left + dx, p->Top + dy, p->Width, p->Height), moving);
    }
    canvas_.SetPointer(occupied ? PointerShape::NoDrop : PointerShape::Arrow);
    // On an occupied place the old offset stays, and the border waits at the last free one.
    if (!occupied) {
      groupDx_ = dx;
      groupDy_ = dy;
    }
  }
  canvas_.PlaceRect(Overlay::PartBorder, b.Left + groupDx_, b.Top + groupDy_, b.Width, b.Height);
  canvas_.Show(Overlay::PartBorder, true);
}

void MoveTool::Start(clsPart& part, double x, double y) {
  group_ = false;
  stayedPut_ = false;
  dragged_ = false;
  int cx = part.Left + part.Width / 2, cy = part.Top + part.Height / 2;
  // The grab offset is measured from the part's centre, so that Step gets the new centre by
  // subtracting it from the pointer position. Pressing at x 110 on a part centred at 100 keeps 10.
  grabOffsetX_ = static_cast<float>(x - cx);
  grabOffsetY_ = static_cast<float>(y - cy);
  lastX_ = static_cast<float>(cx);
  lastY_ = static_cast<float>(cy);
  active_ = true;
  canvas_.Target().Editor().DraggingPart = true;
  image_ = {part.Class(), part.Rotation(), part.Flipped(), part.Key, part.Width, part.Height};
  imageCanvasLeft_ = part.Left;
  imageCanvasTop_ = part.Top;
  canvas_.ShowDragImage(image_);
  canvas_.PlaceDragImage(canvas_.WindowX(part.Left), canvas_.WindowY(part.Top));
  // The drag image takes the part's place on the canvas; Finish and Cancel must both make the part
  // visible again.
  part.Visible(false);
}

void MoveTool::Step(double x, double y) {
  if (group_) {
    StepGroup(x, y);
    return;
  }
  IEditorView& view = canvas_.View();
  const int w = image_.width, h = image_.height;
  const int cw = view.CanvasWidth(), ch = view.CanvasHeight();
  // From here on dx and dy are the wanted centre of the part in canvas pixels, not a distance.
  double dx = SnapToGrid(x - grabOffsetX_);
  double dy = SnapToGrid(y - grabOffsetY_);

  // The canvas edges are applied first and the visible area after them.
  if (dx - w / 2 < 0) dx = 8 * FitSteps(w);
  if (dx + w / 2 > cw - 2) dx = cw - 1 - 8 * FitSteps(w);
  if (dy - h / 2 < 0) dy = 8 * FitSteps(h);
  if (dy + h / 2 > ch - 2) dy = ch - 1 - 8 * FitSteps(h);

  // The part may stand one grid step beyond the visible edge while the view scrolls towards it.
  auto visibleLimit = [&](double& d, int size, ScrollBar bar, int visible) {
    int value = view.ScrollValue(bar);
    // One scroll unit stands for 8 canvas pixels.
    int v = 8 * value;
    if (d - size / 2 < v) {
      // For size 31 and a scroll value of 10, v is 80 and a centre below 95 becomes 80 + 8 * (22 /
      // 8 - 1) = 88. The left edge is then at 73, just outside the view, and -1 asks for a scroll
      // step back unless the bar is at its start.
      d = v + 8 * (Round(size / 2.0 + 7) / 8 - 1);
      return value > 0 ? -1 : 0;
    }
    if (d + size / 2 > v + visible + 1) {
      d = 8 * (Round(v + visible + 1 - size / 2.0) / 8 + 1);
      return value < view.ScrollMax(bar) ? 1 : 0;
    }
    return 0;
  };
  int scrollX = visibleLimit(dx, w, ScrollBar::Horizontal, view.VisibleWidth());
  int scrollY = visibleLimit(dy, h, ScrollBar::Vertical, view.VisibleHeight());
  const float dragX = static_cast<float>(dx);
  const float dragY = static_cast<float>(dy);

  double lastX = lastX_.value_or(dx), lastY = lastY_.value_or(dy);
  // Smaller changes than 8 pixels are not tested, and the image is merely placed again where it
  // was.
  if (std::abs(dx - lastX) >= 8 || std::abs(dy - lastY) >= 8) {
    dragged_ = true;
    bool occupied =
        AreaOccupied(canvas_.Target(), MakeRect(dx - w / 2, dy - h / 2, w, h), MovingParts());
    canvas_.SetPointer(occupied ? PointerShape::NoDrop : PointerShape::Arrow);
    if (scrollX) {
      view.SetScrollValue(ScrollBar::Horizontal, view.ScrollValue(ScrollBar::Horizontal) + scrollX);
    }
    if (scrollY) {
      view.SetScrollValue(ScrollBar::Vertical, view.ScrollValue(ScrollBar::Vertical) + scrollY);
    }
    // The image stays over the same spot of the canvas while it scrolls.
    canvas_.PlaceDragImage(canvas_.WindowX(imageCanvasLeft_), canvas_.WindowY(imageCanvasTop_));
    view.RepaintViewport();
    // Only a step that scrolled is held up, so dragging inside the visible area runs at full
    // speed.
    if (scrollX || scrollY) view.Pause(26);
    // The view may have scrolled although the place is occupied, but lastX_ and lastY_ keep the
    // last free centre.
    if (occupied) return;
    lastX_ = dragX;
    lastY_ = dragY;
  }
  // Only a place that passed the collision test is shown: the release lands there.
  imageCanvasLeft_ = static_cast<int>(*lastX_) - w / 2;
  imageCanvasTop_ = static_cast<int>(*lastY_) - h / 2;
  canvas_.PlaceDragImage(canvas_.WindowX(imageCanvasLeft_), canvas_.WindowY(imageCanvasTop_));
  view.RepaintViewport();
}

void MoveTool::Finish() {
  active_ = false;
  EditTarget& target = canvas_.Target();
  target.Editor().DraggingPart = false;
  if (group_) {
    // MovingParts looks at group_, so the set must be taken before the flag is cleared.
    const std::set<const clsPart*> moving = MovingParts();
    group_ = false;
    canvas_.Show(Overlay::PartBorder, false);
    stayedPut_ = !dragged_;
    // A group brought back to where it began changes nothing, so no step is recorded.
    if (groupDx_ == 0 && groupDy_ == 0) return;
    const auto shift = [&](int dx, int dy) {
      for (const std::string& key : groupKeys_) {
        if (clsPart* p = target.Parts().Find(key)) {
          p->Left += dx;
          p->Top += dy;
        }
      }
    };
    // The parts are shifted before the wires follow, because the new routes are read from the
    // pins' positions. If the wires cannot follow, the same shift is applied backwards.
    shift(groupDx_, groupDy_);
    IEditorView& view = canvas_.View();
    if (!FollowMovedParts(target.Schematic(), moving, true, groupDx_, groupDy_, view.CanvasWidth(),
                          view.CanvasHeight()))
      shift(-groupDx_, -groupDy_);
    target.RedrawSchematic();
    target.Document().Commit(StepLabel(target, "Step_Move"));
    return;
  }
  canvas_.View().HideDragImage();
  if (clsPart* part = target.Parts().Find(image_.tag)) {
    // The distance must be worked out before Left and Top are overwritten; it is needed for the
    // wires and for taking the move back.
    const int dx = imageCanvasLeft_ - part->Left, dy = imageCanvasTop_ - part->Top;
    stayedPut_ = !dragged_;
    part->Left = imageCanvasLeft_;
    part->Top = imageCanvasTop_;
    part->Visible(true);
    bool wired = false;
    for (const clsPin& pin : part->Pins) wired = wired || pin.Connected();
    // A part without connected pins has no wires to follow, so routing is skipped.
    if (wired && (dx != 0 || dy != 0)) {
      // Wires that cannot follow inside the canvas refuse the move: the part goes back.
      IEditorView& view = canvas_.View();
      if (!FollowMovedParts(target.Schematic(), {part}, true, dx, dy, view.CanvasWidth(),
                            view.CanvasHeight())) {
        part->Left -= dx;
        part->Top -= dy;
      }
      target.RedrawSchematic();
    }
    // A release where the part was records nothing: the document sees no change.
    target.Document().Commit(StepLabel(target, "Step_Move", part->Key));
  }
}

void MoveTool::Cancel() {
  // Makes a call with no move under way harmless, which DropTools relies on.
  if (!active_) return;
  active_ = false;
  EditTarget& target = canvas_.Target();
  target.Editor().DraggingPart = false;
  if (group_) {
    group_ = false;
    canvas_.Show(Overlay::PartBorder, false);
    canvas_.SetPointer(PointerShape::Arrow);
    return;
  }
  canvas_.View().HideDragImage();
  // Left and Top were never changed during the drag, so showing the part again is enough to
  // restore it, and nothing is committed.
  if (clsPart* part = target.Parts().Find(image_.tag)) part->Visible(true);
}

}  // namespace kes
