#pragma once

#include <memory>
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
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;
  // A wire left unfinished by a refused join holds its start pin: it is freed.
  ~Builder();

  // A part of a class whose centre lies at (cx, cy), named automatically (AddNew).
  clsPart& Add(std::string_view cls, int cx, int cy, int rotation = 0, bool flipped = false);

  // A wire from pin `from` to pin `to` finished as a click on `to` finishes it: the route runs
  // through the given waypoints, then horizontally and vertically to the end pin; the segments
  // go through clsWires.Add as the wire tool adds them; then a new node, a merge or an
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
  // Starts the wire at `from` and routes through the waypoints to `end`. False when refused.
  bool Route(clsPin& from, const std::vector<Point>& waypoints, Point end);
  void Leg(Point a, Point b);
  // Hands the finished wire to its node and clears the drawing state.
  clsBranch* Finish(clsNode& node);

  Session& ctx_;
  // The wire being built, in no node until it is finished, as the editor's wire tool holds it.
  std::unique_ptr<clsBranch> wire_;
  bool fromSegment_ = false;
};

}  // namespace kes::test
