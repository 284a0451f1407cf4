/*
 * Marks the part under the pointer and runs the selection band, whose state is anchor_ and the
 * SelectBorder overlay: StartBand shows it, BandTo stretches it, and EndBand selects by its
 * rectangle.
 */
#include "editor/tools/SelectTool.h"

#include <algorithm>
#include <cstdlib>

#include "base/Numbers.h"
#include "editor/EditTarget.h"
#include "editor/tools/ToolCanvas.h"

namespace kes {

bool SelectTool::Banding() const {
  return canvas_.Shown(Overlay::SelectBorder);
}

void SelectTool::Hover(int ix, int iy) {
  if (auto part = std::get_if<clsPart*>(&canvas_.Target().Editor().ObjUnderMouse)) {
    canvas_.ShowPartMarks(**part, ix, iy, false);
  } else {
    canvas_.Show(Overlay::PinDot, false);
  }
}

void SelectTool::StartBand(double x, double y) {
  int ax = static_cast<int>(RoundHalfEven(x)), ay = static_cast<int>(RoundHalfEven(y));
  anchor_ = {ax, ay};
  canvas_.PlaceRect(Overlay::SelectBorder, ax, ay, 0, 0);
  canvas_.Show(Overlay::SelectBorder, true);
}

void SelectTool::BandTo(double x, double y) {
  int ax = anchor_.X, ay = anchor_.Y;
  int px = static_cast<int>(RoundHalfEven(x)), py = static_cast<int>(RoundHalfEven(y));
  // The band may be pulled in any direction from the anchor: anchor 100 and pointer 60 give left
  // 60 and width 40.
  canvas_.PlaceRect(Overlay::SelectBorder, std::min(ax, px), std::min(ay, py), std::abs(px - ax),
                    std::abs(py - ay));
  canvas_.Show(Overlay::SelectBorder, true);
}

void SelectTool::EndBand() {
  const OverlayShape& s = canvas_.Shape(Overlay::SelectBorder);
  // The band's extent is kept nowhere else than in the overlay, as last placed.
  Rect r = MakeRect(s.left, s.top, s.width, s.height);
  canvas_.Show(Overlay::SelectBorder, false);
  canvas_.SelectInRect(r);
}

void SelectTool::Cancel() {
  canvas_.Show(Overlay::SelectBorder, false);
}

}  // namespace kes
