/*
 * Lays wires between pins, segments and corners of a circuit by driving the same session state
 * that interactive drawing uses. Each wiring method first rejects joins that cannot be made, then
 * Route creates the pending branch and its segments, and Finish moves that branch into a node.
 * Between those two steps the session points at the pending branch and its drawing flag is set,
 * which blocks a second Route. A split that fails after Route leaves this state in place until the
 * destructor clears it.
 */
#include "support/CircuitBuilder.h"

#include <stdexcept>

#include "model/Catalogue.h"
#include "model/Geometry.h"

namespace kes::test {
namespace {

int Sign(int v) {
  return (v > 0) - (v < 0);
}

}  // namespace

Builder::~Builder() {
  if (!wire_) return;
  // The start pin would otherwise keep pointing at the branch that is about to be destroyed with
  // the builder.
  if (clsPin* start = wire_->StartPin()) start->Branch = nullptr;
  ctx_.Editing().SetWireInProgress(nullptr);
  ctx_.Editor().DrawingWire = false;
}

clsPart& Builder::Add(std::string_view cls, int cx, int cy, int rotation, bool flipped) {
  // The size is looked up for the given rotation and flip, because the centre has to be turned
  // into a corner position. The halves are integer divisions: a width of 45 centred at 100 starts
  // at 78.
  SymbolSize size = Catalogue::SizeOf(cls, rotation, flipped).value_or(SymbolSize{0, 0});
  clsPart* part =
      ctx_.Parts().AddNew(cls, flipped, rotation, cx - size.Width / 2, cy - size.Height / 2);
  if (!part) throw std::runtime_error("part not added");
  return *part;
}

// A diagonal move becomes a horizontal segment and then a vertical one: (0,0) to (30,40) turns at
// (30,0). Equal points add nothing.
void Builder::Leg(Point a, Point b) {
  clsWires& wires = wire_->Wires;
  bool extendStraight = fromSegment_;
  if (a == b) return;
  if (a.X == b.X || a.Y == b.Y) {
    wires.Add(a.X, a.Y, b.X, b.Y, extendStraight);
    return;
  }
  wires.Add(a.X, a.Y, b.X, a.Y, extendStraight);
  wires.Add(b.X, a.Y, b.X, b.Y, extendStraight);
}

bool Builder::Route(clsPin& from, const std::vector<Point>& waypoints, Point end) {
  // Both refusals come before any state changes, so a false return needs no cleanup.
  if (from.Connected() || ctx_.Editor().DrawingWire) return false;
  wire_ = std::make_unique<clsBranch>(ctx_.Schematic());
  wire_->StartPin(&from);
  fromSegment_ = false;
  ctx_.Editing().SetWireInProgress(wire_.get());
  ctx_.Editor().DrawingWire = true;
  Point at = from.CanvasPosition();
  // From a dot, a short piece from its centre to the pin comes first.
  if (from.Part->IsClass("DOT")) {
    Point c = from.Part->Center();
    wire_->Wires.Add(c.X, c.Y, at.X, at.Y);
  }
  for (Point w : waypoints) {
    Leg(at, w);
    // Stays false while no segment exists, for example when the first waypoint is the pin's own
    // position.
    if (wire_->Wires.Last()) fromSegment_ = true;
    at = w;
  }
  Leg(at, end);
  return true;
}

clsBranch* Builder::Finish(clsNode& node) {
  ctx_.Editing().SetWireInProgress(nullptr);
  // The move empties wire_, so the result is taken from the reference that Add returns.
  clsBranch& b = node.Branches.Add(std::move(wire_));
  ctx_.Editor().DrawingWire = false;
  fromSegment_ = false;
  return &b;
}

clsBranch* Builder::Wire(clsPin& from, clsPin& to, const std::vector<Point>& waypoints) {
  if (to.Connected()) return nullptr;
  if (to.Part->IsClass("DOT") && to.Part == from.Part) return nullptr;
  // Two pins without a node are both null here, and must pass.
  if (to.Node() && to.Node() == from.Node()) return nullptr;
  if (!Route(from, waypoints, to.CanvasPosition())) return nullptr;
  clsNode* sNode = from.Node();
  clsNode* pNode = to.Node();
  clsBranch* raw = wire_.get();
  if (!sNode && !pNode) {
    clsNode* n = ctx_.Nodes().Add(std::make_unique<clsNode>());
    raw->EndPin(&to);
    return Finish(*n);
  }
  if (!sNode) {
    raw->EndPin(&to);
    return Finish(*pNode);
  }
  if (pNode) {
    // The wire goes into pNode after the merge, so pNode is the node that has to survive; sNode is
    // not used again.
    ctx_.ShowRefused(ctx_.Nodes().Merge(sNode, pNode).refused);
    clsBranch* b = Finish(*pNode);
    b->EndPin(&to);
    return b;
  }
  raw->EndPin(&to);
  return Finish(*sNode);
}

clsBranch* Builder::WireToSegment(clsPin& from, clsWire& target, Point join,
                                  const std::vector<Point>& waypoints) {
  clsNode* node = target.Node();
  if (!node) return nullptr;
  if (from.Node() && from.Node() == node) return nullptr;
  // The last leg must meet the segment across it: the dot pin that takes the wire is chosen from
  // the leg's direction, and a leg along the segment would pick a pin of the split halves.
  bool vertical = target.IsVertical();
  std::vector<Point> via = waypoints;
  Point last = via.empty() ? from.CanvasPosition() : via.back();
  // For a vertical target at join (100,50) and a last point (100,10), the extra point is (76,50),
  // so the final leg runs horizontally. The 24 step applies only when the last point is already in
  // line with the join.
  if (vertical) {
    via.push_back({last.X != join.X ? last.X : join.X - 24, join.Y});
  } else {
    via.push_back({join.X, last.Y != join.Y ? last.Y : join.Y - 24});
  }
  if (!Route(from, via, join)) return nullptr;
  Point tempStart = via.back();
  clsBranch* old = target.Branch;
  int k;
  int s;
  // Pins 1 and 3 face larger and smaller X, pins 2 and 4 smaller and larger Y. A wire arriving
  // from smaller X gives k = 1 + 2 = 3. The join must lie short of the target's X2 or Y2 end,
  // since s = 0 would give both halves the same pin.
  if (vertical) {
    s = Sign(target.Y2 - join.Y);
    k = Sign(join.X - tempStart.X) + 2;
  } else {
    s = Sign(target.X2 - join.X);
    k = Sign(tempStart.Y - join.Y) + 3;
  }
  clsPart* dot = node->SplitBranch(target, join.X, join.Y, fromSegment_);
  if (!dot) return nullptr;
  // Items count from 1, so this is the last branch, the half added by the split. It must be
  // fetched before Finish appends the wire.
  clsBranch& added = node->Branches.Item(node->Branches.Count());
  if (vertical) {
    old->StartPin(&dot->Pins.Item(s + 3));
    added.EndPin(&dot->Pins.Item(3 - s));
  } else {
    old->StartPin(&dot->Pins.Item(2 - s));
    added.EndPin(&dot->Pins.Item(s + 2));
  }
  wire_->EndPin(&dot->Pins.Item(k));
  if (clsNode* sNode = from.Node()) ctx_.ShowRefused(ctx_.Nodes().Merge(sNode, node).refused);
  return Finish(*node);
}

clsBranch* Builder::WireToCorner(clsPin& from, const clsCorner& corner,
                                 const std::vector<Point>& waypoints) {
  clsNode* node = corner.Node();
  if (!node || !corner.VWire) return nullptr;
  if (from.Node() && from.Node() == node) return nullptr;
  // The corner point takes its X from the vertical wire and its Y from the horizontal one.
  Point join{corner.VWire->X1, corner.HWire->Y1};
  int t = corner.CornerType();
  if (!Route(from, waypoints, join)) return nullptr;
  clsWire* last = wire_->Wires.Last();
  // A vertical last segment selects from pins 2 and 4, otherwise from 1 and 3, for signs of plus
  // or minus one. A wire without segments counts as horizontal.
  int k = (last && last->IsVertical()) ? 3 - SinSign(t) : 2 - CosSign(t);
  clsPart* dot = node->SplitBranch(corner, join.X, join.Y, fromSegment_);
  if (!dot) return nullptr;
  wire_->EndPin(&dot->Pins.Item(k));
  if (clsNode* sNode = from.Node()) ctx_.ShowRefused(ctx_.Nodes().Merge(sNode, node).refused);
  return Finish(*node);
}

}  // namespace kes::test
