/*
 * Draws the session's scene on the canvas and keeps the extent that full redraw returns; a wire
 * segment goes straight onto the canvas and leaves the kept extent unchanged.
 */
#include "app/CanvasView.h"

#include "app/Session.h"
#include "drawing/RedrawSchematic.h"

namespace kes {

const DrawingExtent& CanvasView::Redraw(bool forScreen) {
  extent_ = kes::RedrawSchematic(session_.Scene(), canvas_, forScreen, separator_);
  return extent_;
}

void CanvasView::DrawWireSegment(int X1, int Y1, int X2, int Y2) {
  canvas_.Line(X1, Y1, X2, Y2, colours::Blue);
  canvas_.Refresh();
}

void CanvasView::MainButtonsChanged(bool deleteEnabled, bool screenShotEnabled) {
  if (next_) next_->MainButtonsChanged(deleteEnabled, screenShotEnabled);
}

}  // namespace kes
