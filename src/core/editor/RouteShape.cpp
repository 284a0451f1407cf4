/*
 * Computes the right-angled path of one wire leg. A function for each kind of target picks a
 * shape, a string of H and V segments or a U or C detour, from the relative position of the two
 * ends and the directions they face. ComputeRoute then works out how far a detour must swing and
 * turns the shape into points from start to end.
 */
#include "editor/RouteShape.h"

#include <algorithm>

namespace kes {

int SignOf(int v) {
  return (v > 0) - (v < 0);
}

namespace {

bool Horizontal(int d) {
  return d == 0 || d == 180;
}
bool Vertical(int d) {
  return d == 90 || d == 270;
}
bool Parallel(int a, int b) {
  return Horizontal(a) == Horizontal(b);
}

// True when p lies ahead of direction d taken from s (screen y grows downward).
bool Ahead(RoutePoint p, int d, RoutePoint s) {
  switch (d) {
    case 0:
      return p.x > s.x;
    case 180:
      return p.x < s.x;
    case 90:
      return p.y < s.y;
    case 270:
      return p.y > s.y;
    default:
      return false;
  }
}

int Mod360(int a) {
  // The remainder of a negative number is negative in C++, so -90 needs the added 360 to become
  // 270.
  return ((a % 360) + 360) % 360;
}
int SinSignOf(int a) {
  a = Mod360(a);
  return a % 180 == 0 ? 0 : (a < 180 ? 1 : -1);
}
int CosSignOf(int a) {
  a = Mod360(a);
  return a % 180 == 90 ? 0 : ((a < 90 || a > 270) ? 1 : -1);
}

std::string CanvasShape(const RouteStart& st, RoutePoint e) {
  RoutePoint s = st.s;
  int o1 = st.direction;
  if (e.x == s.x) return "V";
  if (e.y == s.y) return "H";
  bool ahead = Ahead(e, o1, s);
  // The leg leaves along its own direction if the end lies ahead, and turns at once if not. Facing
  // right from (0, 0), an end at (40, 30) gives HV with the corner at (40, 0).
  if ((Horizontal(o1) && ahead) || (Vertical(o1) && !ahead)) return "HV";
  return "VH";
}

std::string PinShape(const RouteStart& st, RoutePoint e, int o2) {
  RoutePoint s = st.s;
  int o1 = st.direction;
  if (e.y == s.y) {
    // A straight line would cross a part when the start faces away from the end, or when the end
    // pin faces away from the start; the U leads around it.
    bool away = (e.x > s.x && (o2 == 0 || o1 == 180)) || (e.x < s.x && (o2 == 180 || o1 == 0));
    return away ? "U" : "H";
  }
  if (e.x == s.x) {
    bool away = (e.y > s.y && (o2 == 270 || o1 == 90)) || (e.y < s.y && (o2 == 90 || o1 == 270));
    return away ? "C" : "V";
  }
  // Both pins face away from each other, so the path leaves sideways and crosses over halfway
  // between them.
  if ((o1 == 180 && o2 == 0 && s.x < e.x) || (o1 == 0 && o2 == 180 && s.x > e.x)) return "VHV";
  if ((o1 == 90 && o2 == 270 && s.y < e.y) || (o1 == 270 && o2 == 90 && s.y > e.y)) return "HVH";
  bool along = Ahead(e, o1, s) && (Parallel(o1, o2) || Ahead(s, o2, e));
  if (Horizontal(o1)) return along ? "HV" : "VH";
  return along ? "VH" : "HV";
}

std::string WireShape(const RouteStart& st, RoutePoint e, bool vertical, int& o2) {
  RoutePoint s = st.s;
  int o1 = st.direction;
  if (vertical) {
    // o2 is the side from which the leg meets the wire: 180 when it comes from the left. A start
    // facing that same way points away from the wire and needs the detour UH.
    o2 = s.x < e.x ? 180 : 0;
    if (e.y == s.y) return o1 != o2 ? "H" : "UH";
    return (Vertical(o1) && !Ahead(e, o1, s)) ? "HVH" : "VH";
  }
  o2 = s.y < e.y ? 90 : 270;
  if (e.x == s.x) return o1 != o2 ? "V" : "CV";
  return (Horizontal(o1) && !Ahead(e, o1, s)) ? "VHV" : "HV";
}

std::string CornerShape(const RouteStart& st, RoutePoint e, int cornerType) {
  RoutePoint s = st.s;
  int o1 = st.direction;
  // The corner type is used as an angle, of which only the signs count: 45 gives hx = 1 and v = 1.
  // The tests below run in order, and VH takes what they leave.
  int hx = CosSignOf(cornerType);
  int v = SinSignOf(cornerType);
  if (SignOf(s.x - e.x) == hx && SignOf(s.y - e.y) == v && SinSignOf(o1) == -v) return "HVH";
  if (SignOf(e.x - s.x) == hx && SignOf(e.y - s.y) == v && CosSignOf(o1) == -hx) return "VHV";
  if (SignOf(e.y - s.y) == v &&
      ((SignOf(s.x - e.x) == hx && (CosSignOf(o1) == -hx || SinSignOf(o1) == v)) ||
       (SignOf(e.x - s.x) == hx && CosSignOf(o1) != -hx)))
    return "HV";
  return "VH";
}

}  // namespace

Route ComputeRoute(const RouteStart& st, const RouteTarget& target) {
  Route r;
  RoutePoint s = st.s;
  RoutePoint e = target.point;
  int o1 = st.direction;
  bool pinTarget = target.kind == RouteTargetKind::Pin;
  int o2 = target.direction;
  switch (target.kind) {
    case RouteTargetKind::Canvas:
      r.shape = CanvasShape(st, e);
      break;
    case RouteTargetKind::Pin:
      r.shape = PinShape(st, e, o2);
      break;
    case RouteTargetKind::Wire:
      r.shape = WireShape(st, e, target.wireVertical, o2);
      break;
    case RouteTargetKind::Corner:
      r.shape = CornerShape(st, e, target.cornerType);
      break;
  }

  // Detour distance b and its side f for the U and C families.
  int b = 0, f = 1;
  const std::string& sh = r.shape;
  if (sh == "U" || sh == "UH") {
    if (st.onPin) {
      // A pin facing sideways sits on the part's flank, so half the height is the distance to
      // clear. A pin facing up or down instead picks the side: 90 gives f = -1, upward, and 270
      // gives 1.
      if (Horizontal(o1))
        b = st.partHeight / 2;
      else
        f = SignOf(o1 - 180);
    }
    if (pinTarget) {
      // The larger half height wins, so the run clears both parts: heights 40 and 60 give b = 30.
      if (Horizontal(o2))
        b = std::max(b, target.partHeight / 2);
      else
        f = SignOf(o2 - 180);
    }
  } else if (sh == "C" || sh == "CV") {
    if (st.onPin) {
      // The same with the axes swapped: b is half a width, and f is 1 for a pin facing right and
      // -1 for one facing left.
      if (Vertical(o1))
        b = st.partWidth / 2;
      else
        f = SignOf(90 - o1);
    }
    if (pinTarget) {
      if (Vertical(o2))
        b = std::max(b, target.partWidth / 2);
      else
        f = SignOf(90 - o2);
    }
  }
  // A segment start has no part: its offset is zero, keeping m halfway.
  int w = st.onPin ? st.partWidth : 0;
  int h = st.onPin ? st.partHeight : 0;

  auto& p = r.points;
  p.push_back(s);
  // The shapes "H" and "V" match no branch below and get no bend, just the two ends.
  if (sh == "HV") {
    p.push_back({e.x, s.y});
  } else if (sh == "VH") {
    p.push_back({s.x, e.y});
  } else if (sh == "VHV") {
    int m = (s.y + e.y) / 2;
    p.push_back({s.x, m});
    p.push_back({e.x, m});
  } else if (sh == "HVH") {
    int m = (s.x + e.x) / 2;
    p.push_back({m, s.y});
    p.push_back({m, e.y});
  } else if (sh == "U") {
    // The crossing goes halfway between the far side of the start's part and the end. For a start
    // at x = 100 facing left with w = 40 and an end at 200, m is (140 + 200) / 2 = 170.
    int m = (s.x + SignOf(o1 - 90) * w + e.x) / 2;
    p.push_back({s.x, s.y + f * b});
    p.push_back({m, s.y + f * b});
    p.push_back({m, e.y});
  } else if (sh == "UH") {
    p.push_back({s.x, s.y + f * b});
    p.push_back({e.x, s.y + f * b});
  } else if (sh == "C") {
    int m = (s.y + SignOf(180 - o1) * h + e.y) / 2;
    p.push_back({s.x + f * b, s.y});
    p.push_back({s.x + f * b, m});
    p.push_back({e.x, m});
  } else if (sh == "CV") {
    p.push_back({s.x + f * b, s.y});
    p.push_back({s.x + f * b, e.y});
  }
  p.push_back(e);
  // Shapes are chosen for the pin's position, so the stretch into the dot's centre is added as a
  // segment of its own.
  if (pinTarget && target.dotPin) p.push_back(target.dotCenter);
  return r;
}

}  // namespace kes
