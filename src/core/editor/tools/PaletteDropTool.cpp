/*
 * Carries a part from a palette box to the canvas as a drag image and adds it where the button
 * goes up. Press builds image_; Move and Release turn box-relative positions into window
 * positions, and over the visible canvas both go through Candidate, which snaps, clamps and tests
 * the centre. A refusal travels from the last move to the release through the canvas's pointer
 * shape. The document stays untouched until Release adds the part and commits a step.
 */
#include "editor/tools/PaletteDropTool.h"

#include <cmath>

#include "base/Numbers.h"
#include "editor/EditTarget.h"
#include "editor/Occupancy.h"
#include "editor/SchematicEditor.h"
#include "editor/tools/ToolCanvas.h"
#include "model/Catalogue.h"
#include "model/Geometry.h"
#include "model/clsPart.h"

namespace kes {

namespace {

int Round(double v) {
  return static_cast<int>(RoundHalfEven(v));
}

}  // namespace

void PaletteDropTool::Press(const PaletteEntry& box, double x, double y) {
  // A class and rotation without a size in the catalogue gives a 0 by 0 image.
  SymbolSize size = Catalogue::SizeOf(box.partClass, box.rotation).value_or(SymbolSize{0, 0});
  image_ = {box.partClass, box.rotation, false, "", size.Width, size.Height};
  active_ = true;
  canvas_.ShowDragImage(image_);
  canvas_.PlaceDragImage(box.left + Round(x) + 1 - canvas_.Scaled(size.Width) / 2,
                         box.top + Round(y) + 1 - canvas_.Scaled(size.Height) / 2);
  // With no accepted place yet, the first candidate over the canvas has to pass the occupancy
  // test.
  lastX_.reset();
  lastY_.reset();
}

// dragX_ and dragY_ change even for a refused candidate; lastX_ and lastY_ change only for an
// accepted one.
bool PaletteDropTool::Candidate(int mx, int my) {
  IEditorView& view = canvas_.View();
  const int w = image_.width, h = image_.height;
  auto clampAxis = [&](double& d, int size, ScrollBar bar, int visible, int canvas) {
    // The scroll bar counts steps of 8 canvas pixels, so v is the first visible canvas pixel on
    // this axis.
    int v = 8 * view.ScrollValue(bar);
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
      // The last step of 8 whose far edge stays in view: with v 0, visible 400 and size 48, 375 /
      // 8 floors to 46, so the centre is 368 and the edge 392.
      d = v + 8 * std::floor(Round(visible - size / 2.0 - 1) / 8.0);
      clamped = true;
    }
    return clamped;
  };
  double px = canvas_.CanvasX(mx);
  double py = canvas_.CanvasY(my);
  double dx = SnapToGrid(px), dy = SnapToGrid(py);
  bool clampedX = clampAxis(dx, w, ScrollBar::Horizontal, view.VisibleWidth(), view.CanvasWidth());
  bool clampedY = clampAxis(dy, h, ScrollBar::Vertical, view.VisibleHeight(), view.CanvasHeight());
  dragX_ = static_cast<float>(dx);
  dragY_ = static_cast<float>(dy);
  if (!lastX_ || !lastY_ || std::abs(dx - *lastX_) >= 8 || std::abs(dy - *lastY_) >= 8 ||
      clampedX || clampedY) {
    if (AreaOccupied(canvas_.Target(), MakeRect(dx - w / 2, dy - h / 2, w, h))) {
      canvas_.SetPointer(PointerShape::NoDrop);
      return false;
    }
    canvas_.SetPointer(PointerShape::Arrow);
  }
  lastX_ = dragX_;
  lastY_ = dragY_;
  canvas_.PlaceDragImage(canvas_.WindowX(static_cast<int>(dx) - w / 2),
                         canvas_.WindowY(static_cast<int>(dy) - h / 2));
  return true;
}

void PaletteDropTool::Move(const PaletteEntry& box, double x, double y) {
  int mx = box.left + Round(x), my = box.top + Round(y);
  if (!canvas_.OverVisibleCanvas(mx, my)) {
    canvas_.SetPointer(PointerShape::Arrow);
    canvas_.PlaceDragImage(mx + 1 - canvas_.Scaled(image_.width) / 2,
                           my + 1 - canvas_.Scaled(image_.height) / 2);
    return;
  }
  Candidate(mx, my);
}

void PaletteDropTool::Release(const PaletteEntry& box, double x, double y) {
  active_ = false;
  canvas_.View().HideDragImage();
  int mx = box.left + Round(x), my = box.top + Round(y);
  // Has to be read before the next line resets the pointer, which holds the last move's verdict.
  bool refused = canvas_.Pointer() == PointerShape::NoDrop;
  canvas_.SetPointer(PointerShape::Arrow);
  if (refused || !canvas_.OverVisibleCanvas(mx, my)) return;
  // The place is tested for where the button went up, even without a move there.
  if (!Candidate(mx, my)) {
    canvas_.SetPointer(PointerShape::Arrow);
    return;
  }
  EditTarget& target = canvas_.Target();
  // AddNew gets the top left corner, so half the size comes off the centre that Candidate has just
  // stored.
  clsPart* part = target.Parts().AddNew(image_.partClass, image_.flipped, image_.rotation,
                                        static_cast<int>(dragX_) - image_.width / 2,
                                        static_cast<int>(dragY_) - image_.height / 2);
  target.RedrawSchematic();
  // If no part came back, no step is recorded.
  if (part) target.Document().Commit(StepLabel(target, "Step_Add", part->Key));
}

void PaletteDropTool::Turn(enum Turn how) {
  // A part built the way the image shows turns with the model's own rules.
  clsPart part;
  part.Class(image_.partClass);
  part.Flipped(image_.flipped);
  part.Rotation(image_.rotation);
  switch (how) {
    case Turn::Rotate:
      part.Rotate90();
      break;
    case Turn::MirrorX:
      part.FlipH();
      break;
    case Turn::MirrorY:
      part.FlipV();
      break;
  }
  image_.rotation = part.Rotation();
  image_.flipped = part.Flipped();
  image_.width = part.Width;
  image_.height = part.Height;
  canvas_.ShowDragImage(image_);
  // The turned shape may cover other ground, so the next candidate is tested anew.
  lastX_.reset();
  lastY_.reset();
}

// Without a running drag this does nothing, so the pointer shape of the tool holding the canvas
// stays.
void PaletteDropTool::Cancel() {
  if (!active_) return;
  active_ = false;
  canvas_.View().HideDragImage();
  canvas_.SetPointer(PointerShape::Arrow);
}

}  // namespace kes
