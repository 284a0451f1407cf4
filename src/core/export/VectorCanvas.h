#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/Canvas.h"
#include "drawing/SymbolGeometry.h"

namespace kes {

struct VectorPoint {
  double x = 0, y = 0;
};

// One vector element in canvas pixels. Pixel (x, y) covers the square from (x, y) to
// (x + 1, y + 1); strokes are one pixel wide with square ends and mitred corners, so a stroke
// through pixel centres covers the pixels the pixel canvas sets.
struct VectorShape {
  enum class Kind { Path, Circle, Text } kind = Kind::Path;
  std::vector<VectorPoint> points;  // Path: its points; Circle: the centre; Text: its top left
  bool closed = false;              // Path
  double radius = 0;                // Circle
  std::optional<Rgb> stroke;
  std::optional<Rgb> fill;  // Text: its colour
  std::string text;         // Text: one line
};

// How texts measure, from the pixel canvas's font, so that labels sit where the picture has them.
struct TextMetrics {
  std::function<double(std::string_view line)> width;
  double lineHeight = 0;
  double ascent = 0;
  std::string family;
  double pixelSize = 0;
};

struct VectorDrawing {
  int width = 0, height = 0;  // of the canvas drawn on
  TextMetrics font;
  std::vector<VectorShape> shapes;  // in drawing order, later over earlier
};

// A canvas that records the drawing as vector shapes instead of setting pixels: the same
// drawing routine that fills the pixel canvas fills it, symbols come from the symbol
// description. Pixel-only operations (background pictures, block copies) are not recorded.
class VectorCanvas final : public ICanvas {
 public:
  VectorCanvas(int width, int height, TextMetrics font);

  const VectorDrawing& Drawing() const { return drawing_; }

  int Width() const override { return drawing_.width; }
  int Height() const override { return drawing_.height; }
  void Clear() override { drawing_.shapes.clear(); }
  void SetPixel(int x, int y, Rgb colour) override;
  void CopyBlock(int, int, int, int, int, int) override {}
  void KeepAsBackground() override {}
  void RemoveBackground() override {}
  void Line(int x1, int y1, int x2, int y2, Rgb colour) override;
  void FillRect(int x1, int y1, int x2, int y2, Rgb colour) override;
  void OutlineRect(int x1, int y1, int x2, int y2, Rgb colour) override;
  void Disc(int cx, int cy, int radius, Rgb fill, Rgb rim) override;
  void Text(double x, double y, std::string_view text, Rgb colour) override;
  double TextWidth(std::string_view text) const override;
  double TextHeight(std::string_view text) const override;
  void Symbol(std::string_view name, int left, int top) override;

 private:
  VectorDrawing drawing_;
};

// The shapes of one symbol's art placed with its top-left pixel at (left, top).
void AppendSymbolShapes(const SymbolArt& art, int left, int top, std::vector<VectorShape>& out);

}  // namespace kes
