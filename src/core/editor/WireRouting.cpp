/*
 * Turns the ends of a wire leg into plain numbers for ComputeRoute and adds the resulting points
 * to the branch as segments. PlanLeg only computes, while RouteWire also changes the branch.
 * FollowMovedParts uses RouteWire to redraw the wires of parts that have already been moved, and
 * keeps the old coordinates so that it can put all of them back.
 */
#include "editor/WireRouting.h"

#include <array>
#include <vector>

#include "model/Circuit.h"
#include "model/clsPart.h"
#include "model/clsPin.h"

namespace kes {

namespace {

RouteStart StartOf(const clsBranch& branch, LegStart from) {
  RouteStart st;
  // Without a segment to go on from, the leg falls back to the start pin, even when fromSegment is
  // set.
  if (from.fromSegment && from.segment) {
    const clsWire& w = *from.segment;
    st.s = {w.X2, w.Y2};
    if (w.IsVertical()) {
      // Directions are angles with 90 pointing up, and y grows downwards: a segment from (100,40)
      // to (100,80) leads on at 270.
      st.direction = w.Y2 < w.Y1 ? 90 : 270;
    } else {
      st.direction = w.X2 > w.X1 ? 0 : 180;
    }
    return st;
  }
  const clsPin* pin = branch.StartPin();
  if (!pin) return st;
  Point p = pin->CanvasPosition();
  st.s = {p.X, p.Y};
  st.direction = pin->Orientation();
  st.onPin = true;
  st.partWidth = pin->Part->Width;
  st.partHeight = pin->Part->Height;
  return st;
}

}  // namespace

Route PlanLeg(const clsBranch& branch, LegStart from, const LegTarget& to, Point end) {
  RouteTarget t;
  t.point = {end.X, end.Y};
  // A pin brings its own position and ignores end, a wire keeps end, and the canvas leaves the
  // target as it was set up above.
  if (auto pin = std::get_if<clsPin*>(&to)) {
    const clsPin& p = **pin;
    Point e = p.CanvasPosition();
    t.kind = RouteTargetKind::Pin;
    t.point = {e.X, e.Y};
    t.direction = p.Orientation();
    t.partWidth = p.Part->Width;
    t.partHeight = p.Part->Height;
    if (p.Part->IsClass("DOT")) {
      Point c = p.Part->Center();
      t.dotPin = true;
      t.dotCenter = {c.X, c.Y};
    }
  } else if (auto wire = std::get_if<clsWire*>(&to)) {
    t.kind = RouteTargetKind::Wire;
    t.wireVertical = (*wire)->IsVertical();
  } else if (auto corner = std::get_if<clsCorner>(&to)) {
    t.kind = RouteTargetKind::Corner;
    // The corner's point is taken from its two segments and replaces end.
    t.point = {corner->VWire->X1, corner->HWire->Y1};
    t.cornerType = corner->CornerType();
  }
  return ComputeRoute(StartOf(branch, from), t);
}

void RouteWire(clsBranch& branch, LegStart from, const LegTarget& to, Point end) {
  Route r = PlanLeg(branch, from, to, end);
  clsWires& wires = branch.Wires;
  bool extendStraight = from.fromSegment;
  // Each pair of neighbouring points makes one segment, so three points add two; a route of none
  // or one adds nothing.
  for (size_t i = 1; i < r.points.size(); ++i) {
    const RoutePoint& a = r.points[i - 1];
    const RoutePoint& b = r.points[i];
    wires.Add(a.x, a.y, b.x, b.y, extendStraight);
  }
}

bool FollowMovedParts(Circuit& circuit, const std::set<const clsPart*>& moved, bool rigid, int dx,
                      int dy, int canvasWidth, int canvasHeight) {
  struct Saved {
    clsBranch* branch;
    std::vector<std::array<int, 4>> segments;
  };
  std::vector<Saved> saved;
  bool inside = true;
  const auto onCanvas = [&](const clsWire& w) {
    return w.Left() >= 0 && w.Top() >= 0 && w.Right() < canvasWidth && w.Bottom() < canvasHeight;
  };
  for (clsNode& node : circuit.Nodes) {
    for (clsBranch& branch : node.Branches) {
      clsPin* start = branch.StartPin();
      clsPin* end = branch.EndPin();
      // A branch lacking a pin at either end has nothing to be routed between and is left alone.
      if (!start || !end) continue;
      const bool startMoved = moved.count(start->Part) > 0;
      const bool endMoved = moved.count(end->Part) > 0;
      if (!startMoved && !endMoved) continue;
      // The reference holds only until the next emplace_back, and the coordinates must be copied
      // before the branch is changed below.
      Saved& s = saved.emplace_back(Saved{&branch, {}});
      for (const clsWire& w : branch.Wires) s.segments.push_back({w.X1, w.Y1, w.X2, w.Y2});
      if (startMoved && endMoved && rigid) {
        for (clsWire& w : branch.Wires) {
          w.X1 += dx;
          w.X2 += dx;
          w.Y1 += dy;
          w.Y2 += dy;
        }
      } else {
        while (branch.Wires.Count() > 0) branch.Wires.Remove(branch.Wires.Count());
        // A wire drawn from a junction dot starts at its centre, as drawing it does.
        if (start->Part->IsClass("DOT")) {
          const Point c = start->Part->Center();
          const Point at = start->CanvasPosition();
          branch.Wires.Add(c.X, c.Y, at.X, at.Y);
        }
        // A default LegStart makes the route begin at the start pin, although the segment from a
        // dot's centre may already be there.
        RouteWire(branch, LegStart{}, end, end->CanvasPosition());
      }
      // The limits are exclusive: on a canvas 800 wide a right edge of 799 fits and 800 does not.
      // The loop runs on after a failure, as every changed branch is in saved and can be restored.
      for (const clsWire& w : branch.Wires) inside = inside && onCanvas(w);
    }
  }
  if (inside) return true;
  // One wire outside undoes all branches, including those that fitted, so that the wires match the
  // parts once the caller puts them back.
  for (const Saved& s : saved) {
    clsWires& wires = s.branch->Wires;
    while (wires.Count() > 0) wires.Remove(wires.Count());
    for (const auto& g : s.segments) wires.Add(g[0], g[1], g[2], g[3]);
  }
  return false;
}

}  // namespace kes
