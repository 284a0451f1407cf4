/*
 * Sets hard-edged shapes pixel by pixel in an image that starts out filled with the transparent
 * colour. Drawing goes through Set, which clips at the edges, while Get does not, so reads need
 * coordinates inside the picture. Turns and mirrors return new pictures, and TurnPointCcw moves a
 * single point by the same rule so that it keeps its place in a turned picture.
 */
#include "PixelArt.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace kes::symbolgen {

PixelArt::PixelArt(int width, int height) : image_(width, height, QImage::Format_RGB32) {
  image_.fill(kTransparent);
}

void PixelArt::Set(int x, int y, QRgb colour) {
  if (x >= 0 && y >= 0 && x < Width() && y < Height()) image_.setPixel(x, y, colour);
}

// The alpha byte is forced to opaque so that the result compares equal to the colour constants.
QRgb PixelArt::Get(int x, int y) const {
  return image_.pixel(x, y) | 0xff000000;
}

// Bresenham with one error term for every direction; dy is kept negative for that. From (0, 0) to
// (2, 1) it sets (0, 0), (1, 1) and (2, 1). Equal end points give one pixel.
void PixelArt::Line(int x1, int y1, int x2, int y2, QRgb colour) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    // Doubled once, before either step, so that both tests judge the same error and a diagonal
    // move can take both.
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

void PixelArt::Polyline(const std::vector<QPoint>& points, QRgb colour) {
  for (size_t i = 1; i < points.size(); ++i)
    Line(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y(), colour);
}

// Walks one eighth of the circle and mirrors each point eight ways. Radius 4 gives (4, 0), (4, 1),
// (3, 2), (3, 3).
void PixelArt::Circle(int cx, int cy, int radius, QRgb colour) {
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

void PixelArt::Disc(int cx, int cy, int radius, QRgb colour) {
  // r² + r rounds the outline like a drawn circle instead of leaving single pixels at the poles.
  const int limit = radius * radius + radius;
  // With radius 4 the limit is 20, so (4, 2) is inside and (4, 3), at 25, is not.
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= limit) Set(cx + dx, cy + dy, colour);
}

// Needs at least one corner. A pixel is inside when no two edges see it on opposite sides, so the
// corners may run either way round.
void PixelArt::FillPolygon(const std::vector<QPoint>& corners, QRgb colour) {
  int minX = Width(), minY = Height(), maxX = 0, maxY = 0;
  for (const QPoint& c : corners) {
    minX = std::min(minX, c.x());
    maxX = std::max(maxX, c.x());
    minY = std::min(minY, c.y());
    maxY = std::max(maxY, c.y());
  }
  const size_t n = corners.size();
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      bool anyPos = false, anyNeg = false;
      for (size_t i = 0; i < n; ++i) {
        const QPoint a = corners[i], b = corners[(i + 1) % n];
        const long cross = long(b.x() - a.x()) * (y - a.y()) - long(b.y() - a.y()) * (x - a.x());
        anyPos |= cross > 0;
        anyNeg |= cross < 0;
      }
      if (!(anyPos && anyNeg)) Set(x, y, colour);
    }
  }
  Polyline(corners, colour);
  Line(corners.back().x(), corners.back().y(), corners.front().x(), corners.front().y(), colour);
}

void PixelArt::FloodFill(int x, int y, QRgb colour) {
  const QRgb from = Get(x, y);
  // Without this return, filled pixels would still match the old colour and the loop would never
  // end.
  if (from == (colour | 0xff000000)) return;
  std::vector<QPoint> todo{{x, y}};
  while (!todo.empty()) {
    const QPoint p = todo.back();
    todo.pop_back();
    // Neighbours are pushed unchecked, so this test must come before Get.
    if (p.x() < 0 || p.y() < 0 || p.x() >= Width() || p.y() >= Height()) continue;
    // A pixel can be queued several times; later visits find it already recoloured and drop it.
    if (Get(p.x(), p.y()) != from) continue;
    Set(p.x(), p.y(), colour);
    todo.insert(todo.end(),
                {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}});
  }
}

void PixelArt::PinMark(int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) Set(x + dx, y + dy, kBlue);
}

PixelArt PixelArt::TurnedCcw() const {
  PixelArt out(Height(), Width());
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) out.Set(y, Width() - 1 - x, Get(x, y));
  return out;
}

// Counts whole quarter turns only: 450 degrees gives one, and 360 gives a plain copy.
PixelArt PixelArt::TurnedCcw(int degrees) const {
  PixelArt out = *this;
  for (int i = 0; i < (degrees / 90) % 4; ++i) out = out.TurnedCcw();
  return out;
}

PixelArt PixelArt::MirroredX() const {
  PixelArt out(Width(), Height());
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) out.Set(Width() - 1 - x, y, Get(x, y));
  return out;
}

QPoint TurnPointCcw(QPoint p, int width, int height, int degrees) {
  for (int i = 0; i < (degrees / 90) % 4; ++i) {
    // Each turn needs the width of the picture as it then stands, hence the swap. In a 39 by 25
    // picture, (13, 12) turned by 180 goes to (12, 25) and then to (25, 12).
    p = QPoint(p.y(), width - 1 - p.x());
    std::swap(width, height);
  }
  return p;
}

}  // namespace kes::symbolgen
