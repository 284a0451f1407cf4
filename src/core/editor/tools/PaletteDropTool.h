#pragma once

#include <optional>

#include "editor/EditorView.h"

namespace kes {

class ToolCanvas;
struct PaletteEntry;

// Dragging a part from a palette box onto the canvas: the image follows the pointer over the
// window, snaps to the grid over the visible canvas, and a release on a free place adds the part
// and records one step. It runs beside whatever tool holds the canvas.
class PaletteDropTool {
 public:
  explicit PaletteDropTool(ToolCanvas& canvas) : canvas_(canvas) {}

  bool Active() const { return active_; }
  void Press(const PaletteEntry& box, double x, double y);
  void Move(const PaletteEntry& box, double x, double y);
  void Release(const PaletteEntry& box, double x, double y);
  void Cancel();
  // Turns the part being dragged as the same command turns a placed one of its class.
  enum class Turn { Rotate, MirrorX, MirrorY };
  void Turn(Turn how);

 private:
  // The move steps over the visible canvas: snap, clamp, test and accept. False when the
  // candidate is refused (the image stays where it was).
  bool Candidate(int mx, int my);

  ToolCanvas& canvas_;
  bool active_ = false;
  DragImageInfo image_;
  float dragX_ = 0, dragY_ = 0;         // the candidate centre
  std::optional<float> lastX_, lastY_;  // the last accepted one
};

}  // namespace kes
