/*
 * Turns a symbol's list of shapes into a grid of whole pixels. RasteriseSymbol looks the name up,
 * has Draw paint the body shapes in list order, then mirrors and turns the finished picture. Draw
 * breaks each shape down to lines, circles, discs and fills, which write through Set and so are
 * clipped at the edges. Order matters: a flood fill relies on the outline drawn just before it.
 */
#include "drawing/SymbolRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace kes {

SymbolPixels::SymbolPixels(int width, int height)
    : width_(width),
      height_(height),
      pixels_(std::size_t(width) * std::size_t(height), colours::Transparent) {}

void SymbolPixels::Set(int x, int y, Rgb colour) {
  // Without the test on x, a pixel past the right edge would land at the start of the next row.
  if (x >= 0 && y >= 0 && x < width_ && y < height_)
    pixels_[std::size_t(y) * std::size_t(width_) + x] = colour;
}

void SymbolPixels::Line(int x1, int y1, int x2, int y2, Rgb colour) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // Bresenham's algorithm: err weighs the x step against the y step, with dy kept negative so that
  // one test serves all directions. From (0, 0) to (4, 2) err starts at 2 and the pixels are
  // (0,0), (1,1), (2,1), (3,2), (4,2).
  int err = dx + dy;
  for (;;) {
    Set(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void SymbolPixels::Circle(int cx, int cy, int radius, Rgb colour) {
  // Midpoint circle: one eighth is walked from (radius, 0) to the diagonal and mirrored into the
  // other seven. Radius 2 visits (2, 0) and (2, 1), then stops as x falls to 1 and y reaches 2.
  // Radius 0 gives the centre pixel alone.
  int x = radius, y = 0, err = 1 - radius;
  while (x >= y) {
    for (auto [px, py] :
         {std::pair{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}})
      Set(cx + px, cy + py, colour);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

void SymbolPixels::Disc(int cx, int cy, int radius, Rgb colour) {
  // r² + r rounds the outline like a drawn circle instead of leaving single pixels at the poles.
  const int limit = radius * radius + radius;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= limit) Set(cx + dx, cy + dy, colour);
}

void SymbolPixels::FillPolygon(const std::vector<SymbolPoint>& corners, Rgb colour) {
  int minX = width_, minY = height_, maxX = 0, maxY = 0;
  for (const SymbolPoint& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  const size_t n = corners.size();
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      bool anyPos = false, anyNeg = false;
      for (size_t i = 0; i < n; ++i) {
        const SymbolPoint a = corners[i], b = corners[(i + 1) % n];
        // The sign tells on which side of edge a-b the pixel lies, and zero means on its line. A
        // pixel is inside when no two edges disagree, so the corners may run either way round.
        // This holds for convex outlines only.
        const long cross = long(b.x - a.x) * (y - a.y) - long(b.y - a.y) * (x - a.x);
        anyPos |= cross > 0;
        anyNeg |= cross < 0;
      }
      if (!(anyPos && anyNeg)) Set(x, y, colour);
    }
  }
  // The outline is drawn as well, so that the edge has the same pixels as an unfilled polygon's,
  // including those Line rounds to just outside the exact edge.
  for (size_t i = 0; i < n; ++i)
    Line(corners[i].x, corners[i].y, corners[(i + 1) % n].x, corners[(i + 1) % n].y, colour);
}

void SymbolPixels::FloodFill(int x, int y, Rgb colour) {
  const Rgb from = Get(x, y);
  // Without this return the loop would never end, since painted pixels would still match the
  // colour sought. The start must lie inside the picture, as Get checks no bounds.
  if (from == colour) return;
  std::vector<SymbolPoint> todo{{x, y}};
  while (!todo.empty()) {
    const SymbolPoint p = todo.back();
    todo.pop_back();
    // Neighbours are pushed unchecked, so the bounds test must come before Get. A pixel pushed
    // twice is skipped the second time, because it no longer has the old colour.
    if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_) continue;
    if (Get(p.x, p.y) != from) continue;
    Set(p.x, p.y, colour);
    todo.insert(todo.end(), {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}});
  }
}

void SymbolPixels::Draw(const SymbolShape& s) {
  using K = SymbolShapeKind;
  const std::vector<SymbolPoint>& p = s.points;
  // Read for every kind, so each shape needs at least one point, and a Line needs two.
  const int x = p[0].x, y = p[0].y;
  switch (s.kind) {
    case K::Line:
      Line(x, y, p[1].x, p[1].y, s.stroke);
      break;
    case K::Polyline:
      for (size_t i = 1; i < p.size(); ++i) Line(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, s.stroke);
      break;
    case K::Circle:
      // One colour for both needs no outline to stop a flood. An absent fill never equals the
      // stroke, so it takes the other branch and leaves the inside as it was.
      if (s.fill == s.stroke) {
        Disc(x, y, s.radius, s.stroke);
      } else {
        Circle(x, y, s.radius, s.stroke);
        if (s.fill) FloodFill(x, y, *s.fill);
      }
      break;
    case K::Polygon: {
      if (s.fill == s.stroke) {
        FillPolygon(p, s.stroke);
        break;
      }
      int sx = 0, sy = 0;
      for (size_t i = 0; i < p.size(); ++i) {
        Line(p[i].x, p[i].y, p[(i + 1) % p.size()].x, p[(i + 1) % p.size()].y, s.stroke);
        sx += p[i].x;
        sy += p[i].y;
      }
      // The fill starts from the corners' mean, inside every convex outline.
      if (s.fill) FloodFill(sx / int(p.size()), sy / int(p.size()), *s.fill);
      break;
    }
    case K::Pixel:
      Set(x, y, s.stroke);
      break;
    case K::PinMark:
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) Set(x + dx, y + dy, s.stroke);
      break;
    case K::Plus:
      Line(x - 2, y, x + 2, y, s.stroke);
      Line(x, y - 2, x, y + 2, s.stroke);
      break;
    case K::Minus:
      Line(x - 2, y, x + 2, y, s.stroke);
      break;
    case K::Wave:
      // Ink where the curve runs, grey where it passes between two pixels.
      for (int dx = -4; dx <= 4; ++dx) {
        const double fy = WaveOffsetY(dx);
        const int core = int(std::lround(fy));
        Set(x + dx, y + core, s.stroke);
        const double rest = fy - core;
        // An offset of 0.6 puts ink at 1 and leaves a rest of -0.4, so the grey pixel goes on the
        // other side, at 0.
        if (std::abs(rest) > 0.3) Set(x + dx, y + core + (rest > 0 ? 1 : -1), colours::Grey);
      }
      break;
    case K::Delta: {
      const auto& rows = DeltaRows();
      for (int r = 0; r < int(rows.size()); ++r)
        for (int col = 0; col < int(rows[size_t(r)].size()); ++col)
          if (rows[size_t(r)][size_t(col)] == '#') Set(x - 2 + col, y - 3 + r, s.stroke);
      break;
    }
  }
}

SymbolPixels SymbolPixels::TurnedCcw(int degrees) const {
  SymbolPixels out = *this;
  // Each pass is one quarter turn that swaps width and height: in a picture 3 wide, the top right
  // pixel (2, 0) moves to (0, 0). Degrees are cut down to whole quarters, and 360 gives an
  // unchanged copy.
  for (int i = 0; i < (degrees / 90) % 4; ++i) {
    SymbolPixels turned(out.height_, out.width_);
    for (int y = 0; y < out.height_; ++y)
      for (int x = 0; x < out.width_; ++x) turned.Set(y, out.width_ - 1 - x, out.Get(x, y));
    out = std::move(turned);
  }
  return out;
}

SymbolPixels SymbolPixels::MirroredX() const {
  SymbolPixels out(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.Set(width_ - 1 - x, y, Get(x, y));
  return out;
}

std::optional<SymbolPixels> RasteriseSymbol(std::string_view name) {
  const std::optional<SymbolVariant> v = FindSymbolVariant(name);
  if (!v) return std::nullopt;
  const SymbolClassArt& c = *v->art;
  SymbolPixels base(c.body.width, c.body.height);
  for (const SymbolShape& s : c.body.shapes) base.Draw(s);
  // Mirroring comes before the turn; the other way round, a quarter turn would give a different
  // picture.
  if (v->mirrored) base = base.MirroredX();
  SymbolPixels out = base.TurnedCcw(v->rotation);
  // Each mark is a copy, so moving its point leaves the shared art alone. Only the anchor point is
  // turned, using the size before the turn, and the mark itself stays upright.
  for (SymbolShape mark : c.uprightMarks) {
    mark.points[0] = TurnPointCcw(mark.points[0], base.Width(), base.Height(), v->rotation);
    out.Draw(mark);
  }
  // This flips the marks too, as they are already in the picture.
  if (c.mirrorAt90 && v->rotation == 90) out = out.MirroredX();
  return out;
}

}  // namespace kes
