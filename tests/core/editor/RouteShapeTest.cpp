/*
 * Feeds ComputeRoute a table of starts and targets and checks both the shape name and every corner
 * point it returns. Small builders fill in the start and target for each case, and one
 * parameterized test runs them all. Coordinates grow to the right and downwards, while directions
 * are in degrees with 0 right, 90 up, 180 left and 270 down, so an upward pin leads to a smaller
 * y.
 */
#include <gtest/gtest.h>

#include "editor/RouteShape.h"

namespace kes {
namespace {

// The default size suits a part lying along the row; cases with pins at 90 or 270 mostly pass 25
// by 39, the same size turned.
RouteStart Pin(int x, int y, int dir, int w = 39, int h = 25) {
  return {{x, y}, dir, true, w, h};
}
// A start with no part behind it: its size is zero, so no body can shift the middle of a route.
RouteStart Seg(int x, int y, int dir) {
  return {{x, y}, dir, false, 0, 0};
}
RouteTarget Target(RouteTargetKind kind, int x, int y) {
  RouteTarget t;
  t.kind = kind;
  t.point = {x, y};
  return t;
}
RouteTarget Canvas(int x, int y) {
  return Target(RouteTargetKind::Canvas, x, y);
}
RouteTarget ToPin(int x, int y, int dir, int w = 39, int h = 25) {
  RouteTarget t = Target(RouteTargetKind::Pin, x, y);
  t.direction = dir;
  t.partWidth = w;
  t.partHeight = h;
  return t;
}
// The flag gives the wire's own direction, not that of the arriving leg: a straight "H" route
// meets a vertical wire.
RouteTarget ToWire(int x, int y, bool vertical) {
  RouteTarget t = Target(RouteTargetKind::Wire, x, y);
  t.wireVertical = vertical;
  return t;
}
RouteTarget ToCorner(int x, int y, int type) {
  RouteTarget t = Target(RouteTargetKind::Corner, x, y);
  t.cornerType = type;
  return t;
}
// Keeps the Pin kind and adds the dot's centre, which the route must reach after the pin itself.
RouteTarget ToDotPin(int x, int y, int dir, int cx, int cy) {
  RouteTarget t = ToPin(x, y, dir, 25, 25);
  t.dotPin = true;
  t.dotCenter = {cx, cy};
  return t;
}

// The number of letters in the shape does not give the number of points: "U" and "C" stand for
// four legs each, so five points.
struct RouteCase {
  const char* name;
  RouteStart start;
  RouteTarget target;
  const char* shape;
  std::vector<RoutePoint> points;
};

class RouteShapeTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteShapeTest, GivesShapeAndPoints) {
  const RouteCase& c = GetParam();
  Route r = ComputeRoute(c.start, c.target);
  EXPECT_EQ(r.shape, c.shape);
  // Stops here on a length mismatch, because the loop below would otherwise read past the end of
  // the shorter route.
  ASSERT_EQ(r.points.size(), c.points.size());
  for (size_t i = 0; i < c.points.size(); ++i) {
    EXPECT_EQ(r.points[i].x, c.points[i].x) << "point " << i;
    EXPECT_EQ(r.points[i].y, c.points[i].y) << "point " << i;
  }
}

// Middle legs lie halfway, rounded down: from y 104 to 160 the "VHV" cross leg is at 132. For "U"
// the start part's body counts too: 88 + 39 = 127, and halfway to 184 is 155. From a bare segment
// at 100 to 200 it is plainly 150. A waypoint on the current point still gives two equal points,
// and the junction dot case adds a third point while the shape stays "H".
const RouteCase kCases[] = {
    {"CanvasAheadOfPin",
     Pin(120, 104, 0),
     Canvas(200, 160),
     "HV",
     {{120, 104}, {200, 104}, {200, 160}}},
    {"CanvasBehindPin",
     Pin(120, 104, 0),
     Canvas(60, 160),
     "VH",
     {{120, 104}, {120, 160}, {60, 160}}},
    {"CanvasAheadOfUpPin",
     Pin(100, 80, 90, 25, 39),
     Canvas(150, 40),
     "VH",
     {{100, 80}, {100, 40}, {150, 40}}},
    {"CanvasSameColumn", Pin(120, 104, 0), Canvas(120, 160), "V", {{120, 104}, {120, 160}}},
    {"WaypointAtCurrentPoint", Seg(200, 160, 270), Canvas(200, 160), "V", {{200, 160}, {200, 160}}},
    {"FacingPinsInOneRow", Pin(120, 104, 0), ToPin(184, 104, 180), "H", {{120, 104}, {184, 104}}},
    {"LeftPinToLeftPinDetoursBelow",
     Pin(88, 104, 180),
     ToPin(184, 104, 180),
     "U",
     {{88, 104}, {88, 116}, {155, 116}, {155, 104}, {184, 104}}},
    {"PinsAwayFromEachOtherHorizontally",
     Pin(88, 104, 180),
     ToPin(200, 160, 0),
     "VHV",
     {{88, 104}, {88, 132}, {200, 132}, {200, 160}}},
    {"PinsAwayFromEachOtherVertically",
     Pin(100, 80, 90, 25, 39),
     ToPin(150, 200, 270, 25, 39),
     "HVH",
     {{100, 80}, {125, 80}, {125, 200}, {150, 200}}},
    {"SameColumnPinsPointingAway",
     Pin(100, 80, 90, 25, 39),
     ToPin(100, 200, 90, 25, 39),
     "C",
     {{100, 80}, {112, 80}, {112, 159}, {100, 159}, {100, 200}}},
    {"LShapeLeavesAlongStart",
     Pin(120, 104, 0),
     ToPin(200, 160, 90, 25, 39),
     "HV",
     {{120, 104}, {200, 104}, {200, 160}}},
    {"LShapeArrivesAlongTarget",
     Pin(120, 104, 0),
     ToPin(200, 160, 270, 25, 39),
     "VH",
     {{120, 104}, {120, 160}, {200, 160}}},
    {"UpPinOntoWireBelow",
     Pin(100, 80, 90, 25, 39),
     ToWire(100, 200, false),
     "CV",
     {{100, 80}, {112, 80}, {112, 200}, {100, 200}}},
    {"PinOntoWireBehind",
     Pin(120, 104, 180),
     ToWire(200, 160, false),
     "VHV",
     {{120, 104}, {120, 132}, {200, 132}, {200, 160}}},
    {"PinOntoWireAhead",
     Pin(120, 104, 0),
     ToWire(200, 160, false),
     "HV",
     {{120, 104}, {200, 104}, {200, 160}}},
    {"StraightOntoVerticalWire",
     Pin(120, 104, 0),
     ToWire(200, 104, true),
     "H",
     {{120, 104}, {200, 104}}},
    {"VerticalWireBehindPin",
     Pin(120, 104, 0),
     ToWire(60, 104, true),
     "UH",
     {{120, 104}, {120, 116}, {60, 116}, {60, 104}}},
    {"VerticalWireOffRow",
     Pin(120, 104, 0),
     ToWire(200, 150, true),
     "VH",
     {{120, 104}, {120, 150}, {200, 150}}},
    {"CornerFromBelowLeft",
     Pin(60, 140, 270, 25, 39),
     ToCorner(100, 100, 135),
     "HVH",
     {{60, 140}, {80, 140}, {80, 100}, {100, 100}}},
    {"CornerFromAboveRight",
     Pin(140, 60, 0),
     ToCorner(100, 100, 135),
     "VHV",
     {{140, 60}, {140, 80}, {100, 80}, {100, 100}}},
    {"CornerFromAboveLeft",
     Pin(60, 60, 0),
     ToCorner(100, 100, 135),
     "HV",
     {{60, 60}, {100, 60}, {100, 100}}},
    {"CornerFromBelowRight",
     Pin(140, 140, 0),
     ToCorner(100, 100, 135),
     "VH",
     {{140, 140}, {140, 100}, {100, 100}}},
    {"IntoJunctionDotCentre",
     Pin(120, 104, 0),
     ToDotPin(200, 104, 180, 206, 104),
     "H",
     {{120, 104}, {200, 104}, {206, 104}}},
    {"UFromSegmentHasNoPartOffset",
     Seg(100, 100, 180),
     ToPin(200, 100, 180),
     "U",
     {{100, 100}, {100, 112}, {150, 112}, {150, 100}, {200, 100}}},
};

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Legs, RouteShapeTest, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kes
