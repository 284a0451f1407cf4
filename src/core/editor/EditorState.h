#pragma once

#include <memory>
#include <optional>
#include <variant>

#include "model/Point.h"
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
// Where the next leg of the wire being drawn starts: nothing, the start pin's part, or the last
// segment of NewBranch.
using WireStart = std::variant<std::monostate, clsPart*, clsWire*>;

// Editor-wide state. Plain data: the editor's logic lives elsewhere.
struct EditorState {
  CanvasObject ObjUnderMouse = OnCanvas{};
  bool HasSelection = false;
  bool DrawingWire = false;
  // The branch being drawn. It belongs to no node until the wire is finished: finishing moves it
  // into a node (Branches.Add(std::move(NewBranch))); cancelling resets it, which destroys it
  // with its segments (free its start pin first).
  std::unique_ptr<clsBranch> NewBranch;
  WireStart WireFrom;
  bool DraggingPart = false;
  float GrabOffsetX = 0;
  float GrabOffsetY = 0;
  float DragX = 0;
  float DragY = 0;
  std::optional<float> LastDragX;
  std::optional<float> LastDragY;
  Point SelectAnchor;
  bool WireEndOk = false;
  // A deletion of several objects is running: single removals skip their own redraw.
  bool BulkDelete = false;

  bool WireFromIsSegment() const { return std::holds_alternative<clsWire*>(WireFrom); }

  // Called on the schematic's signals before it destroys an object, so that no reference here
  // outlives it.
  // A wire with a successor (its copy, when a split moves it) is replaced, else forgotten.
  void Forget(const clsPart* part);
  void Forget(const clsWire* wire, clsWire* successor = nullptr);
  void Forget(const clsBranch& branch);
};

}  // namespace kes
