#pragma once

#include <optional>
#include <string>

#include "editor/EditorView.h"

namespace kes {

class ToolCanvas;
class clsPart;

// Moving an unconnected part on the canvas: the part hides and its image follows the pointer
// over places that pass the collision test; the release puts the part where the image stands
// and records one step.
class MoveTool {
 public:
  explicit MoveTool(ToolCanvas& canvas) : canvas_(canvas) {}

  bool Active() const { return active_; }
  void Start(clsPart& part, double x, double y);
  void Step(double x, double y);
  void Finish();
  // Gives the move up: the part shows again where it was.
  void Cancel();

 private:
  ToolCanvas& canvas_;
  bool active_ = false;
  DragImageInfo image_;  // image_.tag names the part: a key outlives any pointer to it
  float grabOffsetX_ = 0, grabOffsetY_ = 0;
  std::optional<float> lastX_, lastY_;  // the last place that passed the collision test
  int imageCanvasLeft_ = 0, imageCanvasTop_ = 0;
};

}  // namespace kes
