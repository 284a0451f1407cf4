#pragma once

#include <vector>

#include "base/KeyedList.h"
#include "model/clsWire.h"

namespace kes {

class clsBranch;
class clsNode;

// A branch's segments in drawing order from its start pin; addressed by position.
class clsWires {
 public:
  clsBranch* Branch = nullptr;  // the owner (back-reference)

  // Appends a segment and tells SegmentDrawn. With `extendStraight` (a wire drawn on from a
  // segment), a segment that continues the last one in the same direction extends it instead:
  // the result is then nullptr.
  clsWire* Add(int X1, int Y1, int X2, int Y2, bool extendStraight = false);
  clsWire& Item(int position) const { return items_.Item(position); }
  int Count() const { return items_.Count(); }
  void Reserve(int count) { items_.Reserve(count); }
  int PositionOf(const clsWire& wire) const { return items_.PositionOf(wire); }
  // Destroys a segment, telling WireGoing first.
  void Remove(int position);
  clsWire* Last() const { return items_.Empty() ? nullptr : &items_.Item(items_.Count()); }

  clsNode* Node() const;
  void Node(clsNode* vNode);

  std::vector<clsWire*> Snapshot() const { return items_.Snapshot(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  KeyedList<clsWire> items_;
};

}  // namespace kes
