#include "model/clsNode.h"

#include "model/Geometry.h"
#include "model/clsCorner.h"
#include "model/clsNodes.h"
#include "model/clsParts.h"
#include "shell/Context.h"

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

SplitStart BeginSplit(Context& ctx, clsBranch& b, int x, int y) {
  SplitStart s{std::make_unique<clsBranch>(ctx), nullptr};
  if (clsPin* start = b.StartPin()) {
    start->Branch = s.b2.get();
    s.b2->StartPin(start);
  }
  s.dot = ctx.Parts.AddNew("DOT", false, 0, x - 12, y - 12);
  return s;
}

// Moves the first segment of `from` to the end of `to` as a copy; the editor's references to the
// old segment move to what now holds it.
void MoveFirstSegment(Context& ctx, clsBranch& from, clsBranch& to) {
  clsWire& w = from.Wires.Item(1);
  to.Wires.Add(w.X1, w.Y1, w.X2, w.Y2);
  ctx.Editor.Forget(&w, to.Wires.Last());
  from.Wires.Remove(1);
}

}  // namespace

clsPart* clsNode::SplitBranch(clsWire& segment, int SplitX, int SplitY) {
  clsBranch* b = segment.Branch;
  if (!b || b->Wires.PositionOf(segment) == 0) return nullptr;
  Context& ctx = b->Ctx();
  SplitStart s = BeginSplit(ctx, *b, SplitX, SplitY);
  while (b->Wires.Count() > 0) {
    clsWire& w = b->Wires.Item(1);
    if (&w == &segment) {
      s.b2->Wires.Add(segment.X1, segment.Y1, SplitX, SplitY);
      segment.X1 = SplitX;
      segment.Y1 = SplitY;
      break;
    }
    MoveFirstSegment(ctx, *b, *s.b2);
  }
  clsBranch& b2 = Branches.Add(std::move(s.b2));
  b2.Node = segment.Node();
  return s.dot;
}

clsPart* clsNode::SplitBranch(const clsCorner& corner, int SplitX, int SplitY) {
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
  Context& ctx = b->Ctx();
  SplitStart s = BeginSplit(ctx, *b, SplitX, SplitY);
  clsPin* hPin = s.dot ? &s.dot->Pins.Item(2 + CosSign(t)) : nullptr;
  clsPin* vPin = s.dot ? &s.dot->Pins.Item(3 + SinSign(t)) : nullptr;
  while (b->Wires.Count() > 0) {
    const clsWire* w = &b->Wires.Item(1);
    MoveFirstSegment(ctx, *b, *s.b2);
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
