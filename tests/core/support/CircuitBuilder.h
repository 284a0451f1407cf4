#pragma once

#include <string_view>
#include <vector>

#include "app/Session.h"
#include "model/Point.h"

namespace kes::test {

// Builds circuits through the model's own operations, the way the editor does.
//   Builder b(ctx);
//   auto& r0 = b.Add("R", 100, 100);           // centre at (100, 100), rotation 0
//   auto& r1 = b.Add("R", 200, 100, 90);
//   b.Wire(r0.Pins.Item("+"), r1.Pins.Item("-"));
class Builder {
 public:
  explicit Builder(Session& ctx) : ctx_(ctx) {}

  // A part of a class whose centre lies at (cx, cy), named automatically (AddNew).
  clsPart& Add(std::string_view cls, int cx, int cy, int rotation = 0, bool flipped = false);

  // A wire from pin `from` to pin `to` finished as a click on `to` finishes it: the route runs
  // through the given waypoints, then horizontally and vertically to the end pin; the segments
  // go through clsWires.Add with WireFrom as the editor sets it; then a new node, a merge or an
  // addition to the existing node. Returns the new branch, or nullptr when the editor would
  // refuse the click (a pin already connected, a node joined to itself, a dot to itself).
  clsBranch* Wire(clsPin& from, clsPin& to, const std::vector<Point>& waypoints = {});

  // A wire from a free pin to a point of an existing wire segment (or to a corner), joining the
  // branch there through a new junction dot as the editor does. The route to a segment ends with
  // a leg across it. Returns the new branch, or nullptr when the editor would refuse the click.
  clsBranch* WireToSegment(clsPin& from, clsWire& target, Point join,
                           const std::vector<Point>& waypoints = {});
  clsBranch* WireToCorner(clsPin& from, const clsCorner& corner,
                          const std::vector<Point>& waypoints = {});

 private:
  // Starts NewBranch at `from` and routes through the waypoints to `end`. False when refused.
  bool Route(clsPin& from, const std::vector<Point>& waypoints, Point end);
  void Leg(Point a, Point b);

  Session& ctx_;
};

}  // namespace kes::test
