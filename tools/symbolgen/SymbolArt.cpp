/*
 * Builds the symbol bitmaps from a table of drawing functions. AllSymbols draws each class once at
 * rotation 0, and Derive turns that base for every listed rotation and then stamps the marks at
 * their turned centres, so the marks stay upright while the body turns. The two-pin parts share a
 * 39 by 25 canvas with row 12 as their axis and the same pin positions, which lets bodies and
 * arrows be combined freely.
 */
#include "SymbolArt.h"

#include <cmath>
#include <functional>

namespace kes::symbolgen {
namespace {

// Marks that keep reading upright whatever way the source is turned.
enum class Mark { Plus, Minus, Wave, Delta };

struct UprightMark {
  Mark mark;
  QPoint centre;  // at rotation 0
};

// One row of the catalogue. What draw paints turns with the body, so anything that must stay
// upright belongs in marks instead.
struct ClassArt {
  QString cls;
  std::function<PixelArt()> draw;  // rotation 0, with pin marks
  std::vector<UprightMark> marks;
  std::vector<int> rotations;
  bool mirrored = false;    // transistors: also the "F" pictures
  bool mirrorAt90 = false;  // the coil keeps its turns on the right when upright
};

void DrawMark(PixelArt& a, Mark mark, QPoint c) {
  const int x = c.x(), y = c.y();
  switch (mark) {
    case Mark::Plus:
      a.Line(x - 2, y, x + 2, y, kBlack);
      a.Line(x, y - 2, x, y + 2, kBlack);
      break;
    case Mark::Minus:
      a.Line(x - 2, y, x + 2, y, kBlack);
      break;
    case Mark::Wave: {
      // One period of a sine: black where the curve runs, grey where it passes between pixels.
      for (int dx = -4; dx <= 4; ++dx) {
        // Negative because y grows downwards: the curve rises first, to -2 at dx = -2, and dips to
        // +2 at dx = 2.
        const double fy = -2.0 * std::sin(M_PI * (dx + 4) / 4.0);
        const int core = int(std::lround(fy));
        a.Set(x + dx, y + core, kBlack);
        const double rest = fy - core;
        // At dx = -3 the curve is at -1.41: black goes to -1, and the rest of -0.41 puts grey one
        // pixel higher.
        if (std::abs(rest) > 0.3) a.Set(x + dx, y + core + (rest > 0 ? 1 : -1), kGrey);
      }
      break;
    }
    case Mark::Delta: {
      static const char* rows[] = {".####", ".#...", "..##.", ".#..#", "#...#", "#...#", ".###."};
      // The offsets 2 and 3 centre the 5 by 7 pattern on c; a '.' leaves the body's pixel as it
      // is.
      for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 5; ++col)
          if (rows[r][col] == '#') a.Set(x - 2 + col, y - 3 + r, kBlack);
      break;
    }
  }
}

void TwoPinMarks(PixelArt& a) {
  a.PinMark(3, 12);
  a.PinMark(35, 12);
}

PixelArt Resistor() {
  PixelArt a(39, 25);
  a.Line(3, 12, 10, 12, kBlack);
  // The peaks lie 6 pixels either side of the axis and 3 columns apart.
  a.Polyline({{10, 12}, {11, 6}, {14, 18}, {17, 6}, {20, 18}, {23, 6}, {26, 18}, {27, 12}}, kBlack);
  a.Line(27, 12, 35, 12, kBlack);
  // The zigzag's last half step is one pixel short; the lead takes it up.
  a.Line(27, 12, 28, 12, kBlack);
  TwoPinMarks(a);
  return a;
}

PixelArt Inductor() {
  PixelArt a(39, 25);
  a.Line(3, 12, 9, 12, kBlack);
  a.Line(29, 12, 35, 12, kBlack);
  for (int turn = 0; turn < 4; ++turn) {
    // Centres 11.5, 16.5, 21.5 and 26.5 make the arches span 9 to 14, 14 to 19 and so on to 29, so
    // neighbours share a foot and the outer feet meet the leads.
    const double cx = 11.5 + 5 * turn;
    std::vector<QPoint> arch;
    for (int i = 0; i <= 24; ++i) {
      const double t = M_PI * i / 24;
      QPoint p(int(std::lround(cx - 2.5 * std::cos(t))), int(std::lround(12 - 6 * std::sin(t))));
      // Rounding can put successive samples on the same pixel; repeats are dropped.
      if (arch.empty() || arch.back() != p) arch.push_back(p);
    }
    a.Polyline(arch, kBlack);
  }
  TwoPinMarks(a);
  return a;
}

PixelArt Capacitor() {
  PixelArt a(39, 25);
  a.Line(3, 12, 17, 12, kBlack);
  a.Line(21, 12, 35, 12, kBlack);
  a.Line(17, 6, 17, 18, kBlack);
  a.Line(21, 6, 21, 18, kBlack);
  TwoPinMarks(a);
  return a;
}

PixelArt Diode() {
  PixelArt a(39, 25);
  // The lead runs straight through; the triangle and the bar are drawn over it.
  a.Line(3, 12, 35, 12, kBlack);
  a.FillPolygon({{14, 7}, {22, 12}, {14, 17}}, kBlack);
  a.Line(24, 7, 24, 17, kBlack);
  TwoPinMarks(a);
  return a;
}

PixelArt CircleBody() {
  PixelArt a(39, 25);
  a.Line(3, 12, 8, 12, kBlack);
  a.Line(30, 12, 35, 12, kBlack);
  // Centre 19 and radius 11 put the outline at columns 8 and 30, where the leads end.
  a.Circle(19, 12, 11, kBlack);
  // The outline must be closed by now. The fill spreads only to side neighbours, so it cannot slip
  // through the outline's diagonal steps. Arrows and marks come later, as they would block it.
  a.FloodFill(19, 12, kWhite);
  TwoPinMarks(a);
  return a;
}

PixelArt DiamondBody() {
  PixelArt a(39, 25);
  a.Line(3, 12, 10, 12, kBlack);
  a.Line(28, 12, 35, 12, kBlack);
  // The first corner is repeated to close the outline, since Polyline leaves it open and the fill
  // would leak.
  a.Polyline({{19, 2}, {28, 12}, {19, 22}, {10, 12}, {19, 2}}, kBlack);
  a.FloodFill(19, 12, kWhite);
  TwoPinMarks(a);
  return a;
}

// An arrow along the axis pointing right, from x1 to its tip at x2.
void AxisArrow(PixelArt& a, int x1, int x2, int head) {
  a.Line(x1, 12, x2, 12, kBlack);
  // The head is as long as its half width: tip 25 and head 3 give (25, 12), (22, 9) and (22, 15).
  a.FillPolygon({{x2, 12}, {x2 - head, 12 - head}, {x2 - head, 12 + head}}, kBlack);
}

PixelArt WithArrow(PixelArt a, int x1, int x2, int head) {
  AxisArrow(a, x1, x2, head);
  return a;
}

PixelArt Transistor(bool arrowOut) {
  PixelArt a(39, 25);
  a.Line(19, 4, 19, 11, kBlack);
  a.Line(12, 12, 26, 12, kBlack);
  a.Line(12, 13, 26, 13, kBlack);
  a.Line(15, 14, 9, 20, kBlack);
  a.Line(9, 20, 3, 20, kBlack);
  a.Line(23, 14, 29, 20, kBlack);
  a.Line(29, 20, 35, 20, kBlack);
  // Both tips lie on the left leg, where x + y = 29: (10, 19) points out towards the pin, (13, 16)
  // in towards the bar.
  if (arrowOut)
    a.FillPolygon({{10, 19}, {14, 19}, {10, 15}}, kBlack);
  else
    a.FillPolygon({{13, 16}, {9, 16}, {13, 20}}, kBlack);
  a.PinMark(3, 20);
  a.PinMark(19, 4);
  a.PinMark(35, 20);
  return a;
}

PixelArt Ground() {
  PixelArt a(25, 24);
  a.Line(12, 4, 12, 13, kBlack);
  // The bars shrink from 11 to 7 to 3 pixels, three rows apart, and end in a single pixel.
  a.Line(7, 13, 17, 13, kBlack);
  a.Line(9, 16, 15, 16, kBlack);
  a.Line(11, 19, 13, 19, kBlack);
  a.Set(12, 22, kBlack);
  a.PinMark(12, 4);
  return a;
}

PixelArt Dot() {
  PixelArt a(25, 25);
  a.Disc(12, 12, 4, kBlack);
  return a;
}

std::vector<ClassArt> Catalogue() {
  // R, L and C exist only at 0 and 90, so a name such as "R180" is never made.
  const std::vector<int> two{0, 90}, four{0, 90, 180, 270};
  // Both centres lie 6 columns from the middle of the body at (19, 12).
  const QPoint left(13, 12), right(25, 12);
  return {
      {"R", Resistor, {}, two},
      {"L", Inductor, {}, two, false, true},
      {"C", Capacitor, {}, two},
      {"D", Diode, {}, four},
      {"DCS", [] { return WithArrow(DiamondBody(), 13, 25, 3); }, {}, four},
      {"DVS", DiamondBody, {{Mark::Minus, {15, 12}}, {Mark::Plus, {23, 12}}}, four},
      {"IAC", [] { return WithArrow(CircleBody(), 19, 28, 3); }, {{Mark::Wave, left}}, four},
      {"IDC", [] { return WithArrow(CircleBody(), 11, 27, 4); }, {}, four},
      {"IDIRAC", [] { return WithArrow(CircleBody(), 19, 28, 3); }, {{Mark::Delta, left}}, four},
      {"VAC", CircleBody, {{Mark::Wave, left}, {Mark::Plus, right}}, four},
      {"VDC", CircleBody, {{Mark::Minus, left}, {Mark::Plus, right}}, four},
      {"VDIRAC", CircleBody, {{Mark::Delta, left}, {Mark::Plus, right}}, four},
      {"NPN", [] { return Transistor(true); }, {}, four, true},
      {"PNP", [] { return Transistor(false); }, {}, four, true},
      {"GND", Ground, {}, four},
      {"DOT", Dot, {}, {0}},
  };
}

PixelArt Derive(const ClassArt& c, const PixelArt& base, int rotation) {
  PixelArt out = base.TurnedCcw(rotation);
  // The base's size is passed, not the turned one, because TurnPointCcw starts from the unturned
  // picture.
  for (const UprightMark& m : c.marks)
    DrawMark(out, m.mark, TurnPointCcw(m.centre, base.Width(), base.Height(), rotation));
  // The turn takes the arch tops from row 6 to column 6, left of the axis; mirroring moves them to
  // 24 - 6 = 18. Marks are already drawn here and would be flipped too, but the coil has none.
  if (c.mirrorAt90 && rotation == 90) out = out.MirroredX();
  return out;
}

}  // namespace

std::vector<Symbol> AllSymbols() {
  std::vector<Symbol> out;
  for (const ClassArt& c : Catalogue()) {
    const PixelArt base = c.draw();
    for (int r : c.rotations) {
      out.push_back({c.cls + QString::number(r), Derive(c, base, r)});
      // The mirror comes before the turn. After a quarter turn it would flip the symbol along its
      // other axis.
      if (c.mirrored)
        out.push_back({c.cls + QString::number(r) + "F", Derive(c, base.MirroredX(), r)});
    }
  }
  return out;
}

}  // namespace kes::symbolgen
