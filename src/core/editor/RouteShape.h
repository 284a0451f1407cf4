#pragma once

#include <string>
#include <vector>

namespace kes {

// One vertex of a routed leg, in canvas pixels.
struct RoutePoint {
  int x = 0, y = 0;
  bool operator==(const RoutePoint&) const = default;
};

// Where a leg starts: a pin of a part, or the end of the last segment of the wire being drawn.
struct RouteStart {
  RoutePoint s;
  int direction = 0;  // degrees: 0 right, 90 up, 180 left, 270 down
  bool onPin = false;
  int partWidth = 0, partHeight = 0;  // of the pin's part; unused for a segment start
};

enum class RouteTargetKind { Canvas, Pin, Wire, Corner };

// Where a leg ends. For a wire, `point` is the clicked end point on it; for a corner, the
// corner's point; for the canvas, the click rounded to whole pixels; for a pin, its position.
struct RouteTarget {
  RouteTargetKind kind = RouteTargetKind::Canvas;
  RoutePoint point;
  int direction = 0;  // a pin's orientation
  int partWidth = 0, partHeight = 0;
  bool wireVertical = false;
  int cornerType = 0;
  // A pin of a junction dot: the leg goes on into the dot's centre.
  bool dotPin = false;
  RoutePoint dotCenter;
};

struct Route {
  std::string shape;               // "V", "H", "HV", "VH", "VHV", "HVH", "U", "UH", "C", "CV"
  std::vector<RoutePoint> points;  // consecutive pairs are the segments, in drawing order
};

// The orthogonal path of one leg of a wire.
Route ComputeRoute(const RouteStart& start, const RouteTarget& target);

int SignOf(int v);

}  // namespace kes
