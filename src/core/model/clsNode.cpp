#include "model/clsNode.h"

#include "model/Circuit.h"
#include "model/Geometry.h"
#include "model/clsCorner.h"
#include "model/clsNodes.h"
#include "model/clsParts.h"

namespace kes {

clsNode::clsNode() {
  Branches.Node = this;
}

namespace {

// The start of a split: a new branch that takes over the old branch's start pin, and the dot.
struct SplitStart {
  std::unique_ptr<clsBranch> b2;
  clsPart* dot;
};

SplitStart BeginSplit(Circuit& circuit, clsBranch& b, int x, int y) {
  SplitStart s{std::make_unique<clsBranch>(circuit), nullptr};
  if (clsPin* start = b.StartPin()) {
    start->Branch = s.b2.get();
    s.b2->StartPin(start);
  }
  s.dot = circuit.Parts.AddNew("DOT", false, 0, x - 12, y - 12);
  return s;
}

// Moves the first segment of `from` to the end of `to` as a copy; those who hold the old segment
// are told what now holds it.
void MoveFirstSegment(Circuit& circuit, clsBranch& from, clsBranch& to, bool extendStraight) {
  clsWire& w = from.Wires.Item(1);
  to.Wires.Add(w.X1, w.Y1, w.X2, w.Y2, extendStraight);
  circuit.WireGoing.Emit(w, to.Wires.Last());
  from.Wires.Remove(1);
}

}  // namespace

clsPart* clsNode::SplitBranch(clsWire& segment, int SplitX, int SplitY, bool extendStraight) {
  clsBranch* b = segment.Branch;
  if (!b || b->Wires.PositionOf(segment) == 0) return nullptr;
  Circuit& circuit = b->Schematic();
  SplitStart s = BeginSplit(circuit, *b, SplitX, SplitY);
  while (b->Wires.Count() > 0) {
    clsWire& w = b->Wires.Item(1);
    if (&w == &segment) {
      s.b2->Wires.Add(segment.X1, segment.Y1, SplitX, SplitY);
      segment.X1 = SplitX;
      segment.Y1 = SplitY;
      break;
    }
    MoveFirstSegment(circuit, *b, *s.b2, extendStraight);
  }
  clsBranch& b2 = Branches.Add(std::move(s.b2));
  b2.Node = segment.Node();
  return s.dot;
}

clsPart* clsNode::SplitBranch(const clsCorner& corner, int SplitX, int SplitY,
                              bool extendStraight) {
  clsBranch* b = corner.Branch();
  if (!b || !corner.VWire || b->Wires.PositionOf(*corner.HWire) == 0 ||
      b->Wires.PositionOf(*corner.VWire) == 0) {
    return nullptr;
  }
  // The corner may be the editor's own object: keep copies of what it names.
  const clsWire* h = corner.HWire;
  const clsWire* v = corner.VWire;
  int t = corner.CornerType();
  clsNode* node = corner.Node();
  Circuit& circuit = b->Schematic();
  SplitStart s = BeginSplit(circuit, *b, SplitX, SplitY);
  clsPin* hPin = s.dot ? &s.dot->Pins.Item(2 + CosSign(t)) : nullptr;
  clsPin* vPin = s.dot ? &s.dot->Pins.Item(3 + SinSign(t)) : nullptr;
  while (b->Wires.Count() > 0) {
    const clsWire* w = &b->Wires.Item(1);
    MoveFirstSegment(circuit, *b, *s.b2, extendStraight);
    if (w == v) {
      s.b2->EndPin(vPin);
      b->StartPin(hPin);
      break;
    }
    if (w == h) {
      s.b2->EndPin(hPin);
      b->StartPin(vPin);
      break;
    }
  }
  clsBranch& b2 = Branches.Add(std::move(s.b2));
  b2.Node = node;
  return s.dot;
}

}  // namespace kes
