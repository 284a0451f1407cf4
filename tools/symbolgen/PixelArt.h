#pragma once

#include <QImage>
#include <QPoint>
#include <vector>

namespace kes::symbolgen {

// The only colours a symbol may hold. Anything else next to the transparent colour would show as
// a fringe, so every primitive here sets whole pixels and never blends.
inline constexpr QRgb kTransparent = 0xff800080;
inline constexpr QRgb kBlack = 0xff000000;
inline constexpr QRgb kWhite = 0xffffffff;
inline constexpr QRgb kBlue = 0xff0000ff;
inline constexpr QRgb kGrey = 0xff808080;

class PixelArt {
 public:
  PixelArt(int width, int height);

  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  const QImage& Image() const { return image_; }

  // Pixels outside the picture are ignored, so shapes may be clipped by the edges.
  void Set(int x, int y, QRgb colour);
  QRgb Get(int x, int y) const;

  // Both end points included.
  void Line(int x1, int y1, int x2, int y2, QRgb colour);
  void Polyline(const std::vector<QPoint>& points, QRgb colour);
  void Circle(int cx, int cy, int radius, QRgb colour);
  void Disc(int cx, int cy, int radius, QRgb colour);
  // Convex polygon, edges included.
  void FillPolygon(const std::vector<QPoint>& corners, QRgb colour);
  // Replaces the 4-connected region of the colour found at (x, y).
  void FloodFill(int x, int y, QRgb colour);
  void PinMark(int x, int y);

  // A quarter turn counter-clockwise: (x, y) goes to (y, width - 1 - x), as the pins turn.
  PixelArt TurnedCcw() const;
  PixelArt TurnedCcw(int degrees) const;
  PixelArt MirroredX() const;

 private:
  QImage image_;
};

// Where the point (x, y) of a picture of the given width lands after a counter-clockwise turn.
QPoint TurnPointCcw(QPoint p, int width, int height, int degrees);

}  // namespace kes::symbolgen
