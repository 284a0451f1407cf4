#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "drawing/Canvas.h"
#include "drawing/SymbolGeometry.h"

namespace kes {

// A symbol as the program shows it: whole pixels, colours::Transparent where nothing is drawn.
// Every primitive sets whole pixels and never blends, since anything next to the transparent
// colour would show as a fringe.
class SymbolPixels {
 public:
  SymbolPixels(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pixels outside the picture are ignored, so shapes may be clipped by the edges.
  void Set(int x, int y, Rgb colour);
  Rgb Get(int x, int y) const { return pixels_[std::size_t(y) * std::size_t(width_) + x]; }

  void Line(int x1, int y1, int x2, int y2, Rgb colour);  // both end points included
  void Circle(int cx, int cy, int radius, Rgb colour);
  void Disc(int cx, int cy, int radius, Rgb colour);
  void FillPolygon(const std::vector<SymbolPoint>& corners, Rgb colour);  // convex, edges in
  void FloodFill(int x, int y, Rgb colour);  // the 4-connected region of the colour at (x, y)
  void Draw(const SymbolShape& shape);

  // A quarter turn counter-clockwise per 90 degrees, as TurnPointCcw moves a pixel.
  SymbolPixels TurnedCcw(int degrees) const;
  SymbolPixels MirroredX() const;

 private:
  int width_, height_;
  std::vector<Rgb> pixels_;
};

// The picture of that name as the shipped bitmaps hold it: the rotation-0 art drawn in pixels,
// turned (and mirrored) as a picture, the upright marks drawn after the turn.
std::optional<SymbolPixels> RasteriseSymbol(std::string_view name);

}  // namespace kes
