#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Rect.h"
#include "editor/EditorView.h"

namespace kes {

class ToolCanvas;
class clsPart;

// Moving parts on the canvas. One part: it hides and its image follows the pointer over places
// that pass the collision test. A selection: its outline follows the pointer by whole grid
// steps while every part of it passes the test. The release puts the parts where they were
// shown, their wires follow (shifted between moved parts, re-routed from their far end
// otherwise) and one step is recorded; a release where they were records nothing.
class MoveTool {
 public:
  explicit MoveTool(ToolCanvas& canvas) : canvas_(canvas) {}

  bool Active() const { return active_; }
  void Start(clsPart& part, double x, double y);
  // Moves the selected parts (and the wires between them) as a whole.
  void StartGroup(double x, double y);
  // Whether the pointer never reached another place during the last move: a click, not a drag.
  bool StayedPut() const { return stayedPut_; }
  void Step(double x, double y);
  void Finish();
  // Gives the move up: the part shows again where it was.
  void Cancel();

 private:
  void StepGroup(double x, double y);
  std::set<const clsPart*> MovingParts() const;

  ToolCanvas& canvas_;
  bool active_ = false;
  bool stayedPut_ = false;
  bool dragged_ = false;  // the pointer reached another place, free or not
  // A group move: the parts' keys, their outline, the press and the last accepted offset.
  bool group_ = false;
  std::vector<std::string> groupKeys_;
  Rect groupBox_{};
  double pressX_ = 0, pressY_ = 0;
  int groupDx_ = 0, groupDy_ = 0;
  DragImageInfo image_;  // image_.tag names the part: a key outlives any pointer to it
  float grabOffsetX_ = 0, grabOffsetY_ = 0;
  std::optional<float> lastX_, lastY_;  // the last place that passed the collision test
  int imageCanvasLeft_ = 0, imageCanvasTop_ = 0;
};

}  // namespace kes
