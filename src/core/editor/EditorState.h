#pragma once

#include <variant>

#include "model/clsBranch.h"
#include "model/clsCorner.h"

namespace kes {

class clsPart;
class clsWire;

// The canvas itself (nothing in particular under the pointer).
struct OnCanvas {
  bool operator==(const OnCanvas&) const = default;
};

// What lies under the pointer: the canvas, a part, a wire segment or a corner.
using CanvasObject = std::variant<OnCanvas, clsPart*, clsWire*, clsCorner>;

// What the editor's tools share with one another and with the drawing, the properties dialog
// and the checks. What a tool holds while it works (the wire being drawn, a grab offset, the
// anchor of a rubber band) is the tool's own.
struct EditorState {
  CanvasObject ObjUnderMouse = OnCanvas{};
  bool HasSelection = false;
  // Which tool runs: a wire is being drawn, or a part is being moved on the canvas.
  bool DrawingWire = false;
  bool DraggingPart = false;
  // A deletion of several objects is running: single removals skip their own redraw.
  bool BulkDelete = false;

  // Called on the schematic's signals before it destroys an object, so that no reference here
  // outlives it.
  // A wire with a successor (its copy, when a split moves it) is replaced, else forgotten.
  void Forget(const clsPart* part);
  void Forget(const clsWire* wire, clsWire* successor = nullptr);
  void Forget(const clsBranch& branch);
};

}  // namespace kes
