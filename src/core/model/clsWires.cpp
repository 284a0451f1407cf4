/*
 * Grows and shrinks a branch's list of segments, and reports each step through the circuit's
 * signals when the list has a branch.
 */
#include "model/clsWires.h"

#include "model/Circuit.h"
#include "model/clsBranch.h"

namespace kes {

clsWire* clsWires::Add(int X1, int Y1, int X2, int Y2, bool extendStraight) {
  Circuit* circuit = Branch ? &Branch->Schematic() : nullptr;
  clsWire* last = Last();
  // After (0,0)-(50,0), adding (50,0)-(80,0) has equal Y values, so the last segment becomes
  // (0,0)-(80,0) and no new one is made.
  if (last && circuit && extendStraight && (last->IsVertical() ? X1 == X2 : Y1 == Y2)) {
    last->X2 = X2;
    last->Y2 = Y2;
    circuit->Changed.Emit({CircuitChange::Kind::SegmentDrawn, last->X1, last->Y1, X2, Y2});
    return nullptr;
  }
  auto wire = std::make_unique<clsWire>();
  wire->X1 = X1;
  wire->Y1 = Y1;
  wire->X2 = X2;
  wire->Y2 = Y2;
  wire->Index = Count() + 1;
  wire->Branch = Branch;
  clsWire* added = items_.Insert(std::move(wire));
  if (circuit) circuit->Changed.Emit({CircuitChange::Kind::SegmentDrawn, X1, Y1, X2, Y2});
  return added;
}

void clsWires::Remove(int position) {
  if (position < 1 || position > Count()) return;
  // Told while the segment still exists, so listeners can drop their pointers to it; nullptr means
  // no segment succeeds it.
  if (Branch) Branch->Schematic().WireGoing.Emit(Item(position), nullptr);
  items_.Remove(position);
}

clsNode* clsWires::Node() const {
  return Branch ? Branch->Node : nullptr;
}
void clsWires::Node(clsNode* vNode) {
  if (Branch) Branch->Node = vNode;
}

}  // namespace kes
