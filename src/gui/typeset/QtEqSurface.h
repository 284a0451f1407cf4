#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include "export/EquationSvg.h"
#include "typeset/EqSurface.h"

namespace kes::gui {

// The equation surface on a QImage: white, black pen 2 pixels wide, Arial 18 points (24 pixels at
// 96 dpi; fontconfig stands in Liberation Sans where Arial is absent). Measuring and printing use
// the same fonts at the same resolution, so the layout matches the picture.
class QtEqSurface final : public IEqSurface {
 public:
  // Sides beyond this are refused (the raster engine's coordinate range); the image is then null.
  static constexpr int kMaxSide = 32767;

  QtEqSurface();

  float TextWidth(std::string_view text) const override;
  float TextHeight(std::string_view text) const override;
  float ExponentTextWidth(std::string_view text) const override;
  float ExponentTextHeight(std::string_view text) const override;

  void Reset(int width, int height) override;
  void PrintText(std::string_view text, int x, int y) override;
  void PrintExponentText(std::string_view text, int x, int y) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void Arc(double cx, double cy, double radius, double from, double to) override;

  // The picture drawn since the last Reset; null when its size was refused.
  const QImage& Image() const { return Picture; }
  const QFont& Font() const { return TextFont; }
  const QFont& SmallFont() const { return ExponentFont; }
  // The fonts as a vector drawing of the same layout names and places them.
  EqFonts VectorFonts() const;

 private:
  void Print(const QFont& font, const QFontMetricsF& metrics, std::string_view text, int x, int y);

  QFont TextFont;
  QFont ExponentFont;
  QFontMetricsF TextMetrics;
  QFontMetricsF ExponentMetrics;
  QImage Picture;
};

}  // namespace kes::gui
