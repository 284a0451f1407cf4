#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <functional>

#include "drawing/Canvas.h"

namespace kes::gui {

// The schematic canvas on a QImage, with a background layer that holds the grid. Every
// primitive sets whole pixels, so what the tests read back is exactly what was asked for.
class QtCanvas final : public ICanvas {
 public:
  explicit QtCanvas(int width, int height, QColor background = Qt::white, QFont font = QFont());

  // Starts over at the new size, without a background picture.
  void Resize(int width, int height);
  const QImage& Image() const { return image_; }
  const QFont& Font() const { return font_; }
  // Called by Refresh, for the widget that shows the image.
  void SetOnRefresh(std::function<void()> onRefresh) { onRefresh_ = std::move(onRefresh); }

  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  void Clear() override;
  void SetPixel(int x, int y, Rgb colour) override;
  void CopyBlock(int srcX, int srcY, int width, int height, int dstX, int dstY) override;
  void KeepAsBackground() override;
  void RemoveBackground() override;
  void Line(int x1, int y1, int x2, int y2, Rgb colour) override;
  void FillRect(int x1, int y1, int x2, int y2, Rgb colour) override;
  void OutlineRect(int x1, int y1, int x2, int y2, Rgb colour) override;
  void Disc(int cx, int cy, int radius, Rgb fill, Rgb rim) override;
  void Text(double x, double y, std::string_view text, Rgb colour) override;
  double TextWidth(std::string_view text) const override;
  double TextHeight(std::string_view text) const override;
  void Symbol(std::string_view name, int left, int top) override;
  void Refresh() override;

 private:
  QImage image_;
  QImage background_;
  QColor backgroundColour_;
  QFont font_;
  std::function<void()> onRefresh_;
};

}  // namespace kes::gui
