#pragma once

#include <memory>

#include "editor/WireRouting.h"

namespace kes {

class ToolCanvas;
class clsBranch;
class clsPin;

// Drawing a wire from a free pin: each click routes a leg to a waypoint, and a click on a free
// pin, on a wire of another node or on a pin that has a wire (joined on that wire) finishes it;
// a finish that cannot be served says why in the status bar. The wire is the tool's own until then,
// in no node, and the drawing shows it through the target; finishing hands it to its node and
// records one step, Escape gives it up and records none.
class WireTool {
 public:
  explicit WireTool(ToolCanvas& canvas) : canvas_(canvas) {}
  WireTool(const WireTool&) = delete;
  WireTool& operator=(const WireTool&) = delete;
  ~WireTool();

  bool Active() const { return static_cast<bool>(wire_); }
  void Start(clsPin& pin, int px, int py);
  // The temporary wire and the join mark follow the pointer.
  void Hover(int ix, int iy, double x, double y);
  void Click(double x, double y);
  // Gives the wire up: its start pin is free again. No redraw.
  void Cancel();

 private:
  bool FinishJoin();
  void FinishOnPin(clsPin& p);
  void JoinAtUsedPin(clsPin& pin);
  void Finish();

  ToolCanvas& canvas_;
  std::unique_ptr<clsBranch> wire_;
  LegStart from_;
  bool endOk_ = false;
};

}  // namespace kes
