/*
 * Describes each class of part once, at rotation 0, and derives the turned and mirrored pictures
 * by moving points. Small helpers build the bodies, MakeCatalogue lists them with their rotations,
 * and SymbolCatalogue keeps that list for the whole run. SymbolArtFor looks a name up with
 * FindSymbolVariant, copies the body and then mirrors it, turns it and adds the upright marks, in
 * that order. Shapes are listed in drawing order, so later ones cover earlier ones.
 */
#include "drawing/SymbolGeometry.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace kes {
namespace {

using K = SymbolShapeKind;
constexpr Rgb kInk = colours::Black;

SymbolShape Ln(int x1, int y1, int x2, int y2) {
  return {K::Line, {{x1, y1}, {x2, y2}}, 0, kInk, {}};
}
SymbolShape Poly(std::vector<SymbolPoint> points) {
  return {K::Polyline, std::move(points), 0, kInk, {}};
}
// A fill equal to the stroke colour is what marks a polygon as solid.
SymbolShape Solid(std::vector<SymbolPoint> corners) {
  return {K::Polygon, std::move(corners), 0, kInk, kInk};
}
SymbolShape At(K kind, int x, int y) {
  return {kind, {{x, y}}, 0, kInk, {}};
}
SymbolShape Pin(int x, int y) {
  return {K::PinMark, {{x, y}}, 1, colours::Blue, {}};
}

// Pins sit on the axis y = 12 and mirror each other in a picture 39 wide: 38 - 3 = 35. Called
// after the leads are listed, so the marks lie over them.
void TwoPins(SymbolArt& a) {
  a.shapes.push_back(Pin(3, 12));
  a.shapes.push_back(Pin(35, 12));
}

SymbolArt Resistor() {
  SymbolArt a{39, 25, {}};
  a.shapes = {Ln(3, 12, 10, 12),
              Poly({{10, 12}, {11, 6}, {14, 18}, {17, 6}, {20, 18}, {23, 6}, {26, 18}, {27, 12}}),
              Ln(27, 12, 35, 12),
              // The zigzag's last half step is one pixel short; the lead takes it up.
              Ln(27, 12, 28, 12)};
  TwoPins(a);
  return a;
}

SymbolArt Inductor() {
  SymbolArt a{39, 25, {Ln(3, 12, 9, 12), Ln(29, 12, 35, 12)}};
  // Four arches, each 5 pixels wide and sharing end points: 9 to 14, 14 to 19, 19 to 24 and 24 to
  // 29, where the right lead begins.
  for (int turn = 0; turn < 4; ++turn) {
    const double cx = 11.5 + 5 * turn;
    std::vector<SymbolPoint> arch;
    for (int i = 0; i <= 24; ++i) {
      const double t = std::numbers::pi * i / 24;
      const SymbolPoint p{int(std::lround(cx - 2.5 * std::cos(t))),
                          int(std::lround(12 - 6 * std::sin(t)))};
      // Neighbouring samples often round to the same pixel; repeats are dropped so that the
      // polyline has no zero-length steps.
      if (arch.empty() || arch.back() != p) arch.push_back(p);
    }
    a.shapes.push_back(Poly(std::move(arch)));
  }
  TwoPins(a);
  return a;
}

SymbolArt Capacitor() {
  SymbolArt a{
      39, 25, {Ln(3, 12, 17, 12), Ln(21, 12, 35, 12), Ln(17, 6, 17, 18), Ln(21, 6, 21, 18)}};
  TwoPins(a);
  return a;
}

SymbolArt Diode() {
  SymbolArt a{39, 25, {Ln(3, 12, 35, 12), Solid({{14, 7}, {22, 12}, {14, 17}}), Ln(24, 7, 24, 17)}};
  TwoPins(a);
  return a;
}

// The circle spans x 8 to 30, just meeting the ends of both leads.
SymbolArt CircleBody() {
  SymbolArt a{39, 25, {Ln(3, 12, 8, 12), Ln(30, 12, 35, 12)}};
  a.shapes.push_back({K::Circle, {{19, 12}}, 11, kInk, colours::White});
  TwoPins(a);
  return a;
}

SymbolArt DiamondBody() {
  SymbolArt a{39, 25, {Ln(3, 12, 10, 12), Ln(28, 12, 35, 12)}};
  a.shapes.push_back(
      {K::Polygon, {{19, 2}, {28, 12}, {19, 22}, {10, 12}}, 0, kInk, colours::White});
  TwoPins(a);
  return a;
}

// An arrow along the axis pointing right, from x1 to its tip at x2.
SymbolArt WithArrow(SymbolArt a, int x1, int x2, int head) {
  a.shapes.push_back(Ln(x1, 12, x2, 12));
  a.shapes.push_back(Solid({{x2, 12}, {x2 - head, 12 - head}, {x2 - head, 12 + head}}));
  return a;
}

SymbolArt Transistor(bool arrowOut) {
  SymbolArt a{39,
              25,
              {Ln(19, 4, 19, 11), Ln(12, 12, 26, 12), Ln(12, 13, 26, 13), Ln(15, 14, 9, 20),
               Ln(9, 20, 3, 20), Ln(23, 14, 29, 20), Ln(29, 20, 35, 20)}};
  // The first corner is the arrow's tip and lies on the slanted left lead, where x + y = 29: (10,
  // 19) points away from the bar, (13, 16) towards it.
  a.shapes.push_back(arrowOut ? Solid({{10, 19}, {14, 19}, {10, 15}})
                              : Solid({{13, 16}, {9, 16}, {13, 20}}));
  a.shapes.push_back(Pin(3, 20));
  a.shapes.push_back(Pin(19, 4));
  a.shapes.push_back(Pin(35, 20));
  return a;
}

SymbolArt Ground() {
  SymbolArt a{
      25, 24, {Ln(12, 4, 12, 13), Ln(7, 13, 17, 13), Ln(9, 16, 15, 16), Ln(11, 19, 13, 19)}};
  a.shapes.push_back(At(K::Pixel, 12, 22));
  a.shapes.push_back(Pin(12, 4));
  return a;
}

SymbolArt Dot() {
  return {25, 25, {{K::Circle, {{12, 12}}, 4, kInk, kInk}}};
}

std::vector<SymbolClassArt> MakeCatalogue() {
  // R, L and C exist at 0 and 90 only, so a name such as "R180" finds no picture.
  const std::vector<int> two{0, 90}, four{0, 90, 180, 270};
  // The marks sit 6 pixels either side of the centre at x = 19.
  const auto left = [](K k) { return At(k, 13, 12); };
  const auto right = [](K k) { return At(k, 25, 12); };
  return {
      {"R", Resistor(), {}, two},
      {"L", Inductor(), {}, two, false, true},
      {"C", Capacitor(), {}, two},
      {"D", Diode(), {}, four},
      {"DCS", WithArrow(DiamondBody(), 13, 25, 3), {}, four},
      {"DVS", DiamondBody(), {At(K::Minus, 15, 12), At(K::Plus, 23, 12)}, four},
      {"IAC", WithArrow(CircleBody(), 19, 28, 3), {left(K::Wave)}, four},
      {"IDC", WithArrow(CircleBody(), 11, 27, 4), {}, four},
      {"IDIRAC", WithArrow(CircleBody(), 19, 28, 3), {left(K::Delta)}, four},
      {"VAC", CircleBody(), {left(K::Wave), right(K::Plus)}, four},
      {"VDC", CircleBody(), {left(K::Minus), right(K::Plus)}, four},
      {"VDIRAC", CircleBody(), {left(K::Delta), right(K::Plus)}, four},
      {"NPN", Transistor(true), {}, four, true},
      {"PNP", Transistor(false), {}, four, true},
      {"GND", Ground(), {}, four},
      {"DOT", Dot(), {}, {0}},
  };
}

// Changes the points in place; radii and the picture's width and height are left to the caller.
template <class F>
void MapPoints(SymbolArt& art, F map) {
  for (SymbolShape& s : art.shapes)
    for (SymbolPoint& p : s.points) p = map(p);
}

void MirrorX(SymbolArt& art) {
  const int w = art.width;
  MapPoints(art, [w](SymbolPoint p) { return SymbolPoint{w - 1 - p.x, p.y}; });
}

}  // namespace

const std::vector<SymbolClassArt>& SymbolCatalogue() {
  // Built on the first call and never changed, so the art pointers in SymbolVariant stay valid.
  static const std::vector<SymbolClassArt> catalogue = MakeCatalogue();
  return catalogue;
}

double WaveOffsetY(double dx) {
  // Runs from 0 at dx = -4 to -2 (up) at dx = -2, back through 0 at the centre and to +2 (down) at
  // dx = 2.
  return -2.0 * std::sin(std::numbers::pi * (dx + 4) / 4.0);
}

const std::vector<std::string_view>& DeltaRows() {
  static const std::vector<std::string_view> rows{".####", ".#...", "..##.", ".#..#",
                                                  "#...#", "#...#", ".###."};
  return rows;
}

SymbolPoint TurnPointCcw(SymbolPoint p, int width, int height, int degrees) {
  for (int i = 0; i < (degrees / 90) % 4; ++i) {
    // One quarter turn per pass. In a 39 x 25 picture (3, 12) goes to (12, 35), and with the sizes
    // swapped the next pass gives (35, 12).
    p = SymbolPoint{p.y, width - 1 - p.x};
    std::swap(width, height);
  }
  return p;
}

std::optional<SymbolVariant> FindSymbolVariant(std::string_view name) {
  for (const SymbolClassArt& c : SymbolCatalogue()) {
    // A prefix match alone does not settle the class: "DCS0" also starts with "D", but its rest
    // "CS0" is no rotation, so the search goes on.
    if (!name.starts_with(c.cls)) continue;
    std::string_view rest = name.substr(c.cls.size());
    // The F is removed only for classes with mirrored pictures; "R0F" keeps it and matches
    // nothing.
    const bool mirrored = c.mirrored && rest.ends_with('F');
    if (mirrored) rest.remove_suffix(1);
    for (int r : c.rotations)
      if (rest == std::to_string(r)) return SymbolVariant{&c, r, mirrored};
  }
  return std::nullopt;
}

std::optional<SymbolArt> SymbolArtFor(std::string_view name) {
  const std::optional<SymbolVariant> v = FindSymbolVariant(name);
  if (!v) return std::nullopt;
  const SymbolClassArt& c = *v->art;
  const int r = v->rotation;
  SymbolArt art = c.body;
  // Mirroring comes before the turn, as it would flip the other axis afterwards: for "NPN90F" the
  // pin (3, 20) goes to (35, 20), then to (20, 3).
  if (v->mirrored) MirrorX(art);
  // The unturned size is kept because the marks below are turned from it after art's own sizes are
  // swapped.
  const int w = art.width, h = art.height;
  MapPoints(art, [&](SymbolPoint p) { return TurnPointCcw(p, w, h, r); });
  if (r % 180 != 0) std::swap(art.width, art.height);
  // Works on a copy, as the catalogue is shared. Only the centre turns, so the sign stays upright:
  // in "VDC90" the plus moves from (25, 12) to (12, 13), above the minus at (12, 25).
  for (SymbolShape mark : c.uprightMarks) {
    mark.points[0] = TurnPointCcw(mark.points[0], w, h, r);
    art.shapes.push_back(std::move(mark));
  }
  // Needs the swapped width of 25: the turn brings the coil's arches to x = 6, and 24 - 6 puts
  // them at 18, right of the axis.
  if (c.mirrorAt90 && r == 90) MirrorX(art);
  return art;
}

// Uses the same naming that FindSymbolVariant takes apart, giving "NPN0", "NPN0F", "NPN90" and so
// on.
std::vector<std::string> SymbolNames() {
  std::vector<std::string> names;
  for (const SymbolClassArt& c : SymbolCatalogue()) {
    for (int r : c.rotations) {
      names.push_back(c.cls + std::to_string(r));
      if (c.mirrored) names.push_back(c.cls + std::to_string(r) + "F");
    }
  }
  return names;
}

}  // namespace kes
