/*
 * Records the canvas calls as vector shapes that cover the same pixels a pixel canvas would paint.
 * Strokes run through pixel centres, half a pixel in from the corner, while filled blocks follow
 * the pixel edges. The shapes gather in drawing_ in the order of the calls, which is also their
 * painting order. AppendSymbolShapes applies the same conventions to symbol art and can append to
 * any list of shapes.
 */
#include "export/VectorCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/Numbers.h"

namespace kes {
namespace {

// Pixel n covers n to n + 1, so a stroke one unit wide fills it exactly when it runs along n +
// 0.5.
VectorPoint Centre(double x, double y) {
  return {x + 0.5, y + 0.5};
}

VectorShape StrokePath(std::vector<VectorPoint> points, Rgb colour, bool closed = false) {
  VectorShape s;
  s.points = std::move(points);
  s.closed = closed;
  s.stroke = colour;
  return s;
}

// The pixels from (x1, y1) to (x2, y2), both included, as a filled rectangle.
VectorShape Block(double x1, double y1, double x2, double y2, Rgb colour) {
  // The far edge is one past the last pixel: 3 to 5 becomes 3 to 6, three pixels wide. The corners
  // may come in either order.
  const double l = std::min(x1, x2), r = std::max(x1, x2) + 1;
  const double t = std::min(y1, y2), b = std::max(y1, y2) + 1;
  VectorShape s;
  s.points = {{l, t}, {r, t}, {r, b}, {l, b}};
  s.closed = true;
  s.fill = colour;
  return s;
}

}  // namespace

VectorCanvas::VectorCanvas(int width, int height, TextMetrics font) {
  drawing_.width = width;
  drawing_.height = height;
  drawing_.font = std::move(font);
}

void VectorCanvas::SetPixel(int x, int y, Rgb colour) {
  drawing_.shapes.push_back(Block(x, y, x, y, colour));
}

void VectorCanvas::Line(int x1, int y1, int x2, int y2, Rgb colour) {
  // A line to its own start would consist of just the pixel left out, so it draws nothing.
  // Returning here also keeps the divisions below from dividing by zero.
  if (x1 == x2 && y1 == y2) return;
  // The pixel line leaves out its last pixel: the stroke ends one step short of (x2, y2).
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const double sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
  double ex = x2, ey = y2;
  // One whole step is taken off the longer direction and the matching share off the other, which
  // keeps the slope. From (0, 0) to (4, 2) the end moves to (3, 1.5), and the stroke runs from
  // (0.5, 0.5) to (3.5, 2).
  if (dx >= dy) {
    ex -= sx;
    ey -= sy * double(dy) / dx;
  } else {
    ey -= sy;
    ex -= sx * double(dx) / dy;
  }
  drawing_.shapes.push_back(StrokePath({Centre(x1, y1), Centre(ex, ey)}, colour));
}

void VectorCanvas::FillRect(int x1, int y1, int x2, int y2, Rgb colour) {
  drawing_.shapes.push_back(Block(x1, y1, x2, y2, colour));
}

// Unlike Line, this includes the corner (x2, y2): the closed stroke runs through the centres of
// the border pixels.
void VectorCanvas::OutlineRect(int x1, int y1, int x2, int y2, Rgb colour) {
  drawing_.shapes.push_back(
      StrokePath({Centre(x1, y1), Centre(x2, y1), Centre(x2, y2), Centre(x1, y2)}, colour, true));
}

void VectorCanvas::Disc(int cx, int cy, int radius, Rgb fill, Rgb rim) {
  // The pixel disc takes in dx² + dy² <= r² + r, about a circle of radius r + 1/2.
  VectorShape s;
  s.kind = VectorShape::Kind::Circle;
  s.points = {Centre(cx, cy)};
  s.fill = fill;
  s.radius = radius + 0.5;
  // With a rim the stroke adds the outer half pixel, so both forms reach equally far: for radius
  // 4, a plain disc has radius 4.5, and a rimmed one has 4 plus half the stroke.
  if (rim != fill) {
    s.radius = radius;
    s.stroke = rim;
  }
  drawing_.shapes.push_back(std::move(s));
}

void VectorCanvas::Text(double x, double y, std::string_view text, Rgb colour) {
  if (text.empty()) return;
  VectorShape s;
  s.kind = VectorShape::Kind::Text;
  // Placed on whole pixels, as the pixel canvas places them.
  s.points = {{double(RoundHalfEven(x)), double(RoundHalfEven(y))}};
  s.fill = colour;
  s.text = std::string(text);
  drawing_.shapes.push_back(std::move(s));
}

// The width of the widest line. Without a width function in the font the result is 0.
double VectorCanvas::TextWidth(std::string_view text) const {
  double widest = 0;
  for (;;) {
    const size_t end = text.find(kLineBreak);
    if (drawing_.font.width) widest = std::max(widest, drawing_.font.width(text.substr(0, end)));
    // The last line has no break after it; substr has then taken the whole rest, and the loop
    // ends.
    if (end == std::string_view::npos) return widest;
    text.remove_prefix(end + 1);
  }
}

double VectorCanvas::TextHeight(std::string_view text) const {
  // Empty text counts as one line, and a break at the end adds another.
  const auto lines = 1 + std::count(text.begin(), text.end(), kLineBreak);
  return drawing_.font.lineHeight * double(lines);
}

void VectorCanvas::Symbol(std::string_view name, int left, int top) {
  // A name without art adds nothing to the drawing.
  if (const std::optional<SymbolArt> art = SymbolArtFor(name))
    AppendSymbolShapes(*art, left, top, drawing_.shapes);
}

void AppendSymbolShapes(const SymbolArt& art, int left, int top, std::vector<VectorShape>& out) {
  using K = SymbolShapeKind;
  auto at = [&](SymbolPoint p, double dx = 0, double dy = 0) {
    return Centre(left + p.x + dx, top + p.y + dy);
  };
  for (const SymbolShape& s : art.shapes) {
    // Read before the kind is looked at, so a shape of any kind must have a first point.
    const SymbolPoint c = s.points[0];
    switch (s.kind) {
      case K::Line:
      case K::Polyline:
      case K::Polygon: {
        std::vector<VectorPoint> points;
        for (SymbolPoint p : s.points) points.push_back(at(p));
        VectorShape v = StrokePath(std::move(points), s.stroke, s.kind == K::Polygon);
        v.fill = s.fill;
        out.push_back(std::move(v));
        break;
      }
      case K::Circle: {
        VectorShape v;
        v.kind = VectorShape::Kind::Circle;
        v.points = {at(c)};
        v.fill = s.fill;
        v.radius = s.radius;
        // Equal colours mean no separate rim, so the missing half of the stroke is added to the
        // radius.
        if (s.fill == s.stroke)
          v.radius += 0.5;  // a disc, as Disc draws it
        else
          v.stroke = s.stroke;
        out.push_back(std::move(v));
        break;
      }
      case K::Pixel:
        out.push_back(Block(left + c.x, top + c.y, left + c.x, top + c.y, s.stroke));
        break;
      case K::PinMark:
        // A square of three by three pixels around the point.
        out.push_back(
            Block(left + c.x - 1, top + c.y - 1, left + c.x + 1, top + c.y + 1, s.stroke));
        break;
      case K::Plus:
        // The upright bar of the plus. The case then runs on into Minus for the level bar; with
        // the square caps each bar is five pixels long.
        out.push_back(StrokePath({at(c, 0, -2), at(c, 0, 2)}, s.stroke));
        [[fallthrough]];
      case K::Minus:
        out.push_back(StrokePath({at(c, -2, 0), at(c, 2, 0)}, s.stroke));
        break;
      case K::Wave: {
        std::vector<VectorPoint> curve;
        // Seventeen points in half-pixel steps, from 4 pixels left of the point to 4 right of it.
        for (int i = -8; i <= 8; ++i) curve.push_back(at(c, i / 2.0, WaveOffsetY(i / 2.0)));
        out.push_back(StrokePath(std::move(curve), s.stroke));
        break;
      }
      case K::Delta: {
        const auto& rows = DeltaRows();
        for (int r = 0; r < int(rows.size()); ++r)
          for (int col = 0; col < int(rows[size_t(r)].size()); ++col)
            if (rows[size_t(r)][size_t(col)] == '#') {
              // The pattern is placed so that its column 2 in row 3 falls on the point; each "#"
              // becomes one pixel.
              const int x = left + c.x - 2 + col, y = top + c.y - 3 + r;
              out.push_back(Block(x, y, x, y, s.stroke));
            }
        break;
      }
    }
  }
}

}  // namespace kes
