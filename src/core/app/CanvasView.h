#pragma once

#include <string>

#include "drawing/Canvas.h"
#include "drawing/DrawingExtent.h"
#include "platform/ViewHooks.h"

namespace kes {

class Session;

// The session's view on one canvas: full redraws and the wire segments drawn as they are created.
// It keeps the extent of the last full redraw for the copy of the schematic. The main window's
// buttons are not its business: those calls go on to the next view, when there is one.
class CanvasView final : public IViewHooks {
 public:
  CanvasView(Session& session, ICanvas& canvas, IViewHooks* next = nullptr)
      : session_(session), canvas_(canvas), next_(next) {}

  // The user's decimal separator, for the numbers in labels.
  void SetDecimalSeparator(std::string separator) { separator_ = std::move(separator); }
  void SetNext(IViewHooks* next) { next_ = next; }

  const DrawingExtent& Redraw(bool forScreen);
  const DrawingExtent& Extent() const { return extent_; }

  void RedrawSchematic() override { Redraw(true); }
  void DrawWireSegment(int X1, int Y1, int X2, int Y2) override;
  void MainButtonsChanged(bool deleteEnabled, bool screenShotEnabled) override;

 private:
  Session& session_;
  ICanvas& canvas_;
  IViewHooks* next_;
  std::string separator_ = ".";
  DrawingExtent extent_;
};

}  // namespace kes
