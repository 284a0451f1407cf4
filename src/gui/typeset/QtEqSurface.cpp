/*
 * Measures and draws equation text, lines and arcs on a QImage. The measuring calls work from
 * construction on, but drawing needs a Reset first to create the picture; until then, or when the
 * size was refused, the drawing calls do nothing. Each drawing call opens its own painter and sets
 * it up anew, so no pen or font carries over between calls.
 */
#include "typeset/QtEqSurface.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <numbers>

namespace kes::gui {

namespace {

constexpr int kTextPixels = 24;      // 18 points at 96 dpi
constexpr int kExponentPixels = 16;  // two thirds of the text
constexpr int kDotsPerMeter = 3780;  // 96 dpi
constexpr qreal kPenWidth = 2.0;

QFont EquationFont(int pixels) {
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  return font;
}

// Metrics are taken on an image of the same resolution as the picture.
const QPaintDevice* MetricsDevice() {
  // Built on first use and kept, so the returned pointer stays valid after the call.
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    return image;
  }();
  return &device;
}

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void SetUpPainter(QPainter& painter, Qt::PenCapStyle cap) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(QPen(Qt::black, kPenWidth, Qt::SolidLine, cap, Qt::RoundJoin));
}

}  // namespace

// Members are initialised in their order of declaration, and the metrics are built from the fonts,
// so the fonts must stay declared first.
QtEqSurface::QtEqSurface()
    : TextFont(EquationFont(kTextPixels)),
      ExponentFont(EquationFont(kExponentPixels)),
      TextMetrics(TextFont, MetricsDevice()),
      ExponentMetrics(ExponentFont, MetricsDevice()) {}

float QtEqSurface::TextWidth(std::string_view text) const {
  return static_cast<float>(TextMetrics.horizontalAdvance(ToQString(text)));
}

// The line height of the font, the same for every text, even an empty one.
float QtEqSurface::TextHeight(std::string_view) const {
  return static_cast<float>(TextMetrics.height());
}

float QtEqSurface::ExponentTextWidth(std::string_view text) const {
  return static_cast<float>(ExponentMetrics.horizontalAdvance(ToQString(text)));
}

float QtEqSurface::ExponentTextHeight(std::string_view) const {
  return static_cast<float>(ExponentMetrics.height());
}

EqFonts QtEqSurface::VectorFonts() const {
  EqFonts fonts;
  // The family asked for, not the one it resolved to here: Arial where it exists, and where it
  // does not, the same stand-in the pictures got.
  fonts.family = TextFont.family().toStdString();
  fonts.textPixels = kTextPixels;
  fonts.exponentPixels = kExponentPixels;
  fonts.textAscent = TextMetrics.ascent();
  fonts.exponentAscent = ExponentMetrics.ascent();
  return fonts;
}

void QtEqSurface::Reset(int width, int height) {
  // Dropped first, so that a refused size leaves a null picture and not the previous equation.
  Picture = QImage();
  if (width > kMaxSide || height > kMaxSide) return;
  // An empty equation still gives a (white) picture.
  Picture = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  if (Picture.isNull()) return;
  Picture.setDotsPerMeterX(kDotsPerMeter);
  Picture.setDotsPerMeterY(kDotsPerMeter);
  Picture.fill(Qt::white);
}

void QtEqSurface::Print(const QFont& font, const QFontMetricsF& metrics, std::string_view text,
                        int x, int y) {
  if (Picture.isNull()) return;
  QPainter painter(&Picture);
  SetUpPainter(painter, Qt::FlatCap);
  painter.setFont(font);
  // y is the top of the text, and drawText expects the baseline, one ascent lower.
  painter.drawText(QPointF(x, y + metrics.ascent()), ToQString(text));
}

void QtEqSurface::PrintText(std::string_view text, int x, int y) {
  Print(TextFont, TextMetrics, text, x, y);
}

void QtEqSurface::PrintExponentText(std::string_view text, int x, int y) {
  Print(ExponentFont, ExponentMetrics, text, x, y);
}

void QtEqSurface::Line(double x1, double y1, double x2, double y2) {
  if (Picture.isNull()) return;
  QPainter painter(&Picture);
  SetUpPainter(painter, Qt::FlatCap);
  painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// Angles are in radians. The path takes the square around the circle and a start and sweep in
// degrees: centre (10, 10) with radius 4 gives a square of side 8 at (6, 6), and pi/2 to pi gives
// start 90, sweep 90.
void QtEqSurface::Arc(double cx, double cy, double radius, double from, double to) {
  if (Picture.isNull()) return;
  QPainter painter(&Picture);
  SetUpPainter(painter, Qt::RoundCap);
  const QRectF box(cx - radius, cy - radius, 2 * radius, 2 * radius);
  const double toDegrees = 180.0 / std::numbers::pi;
  QPainterPath path;
  path.arcMoveTo(box, from * toDegrees);
  path.arcTo(box, from * toDegrees, (to - from) * toDegrees);
  painter.drawPath(path);
}

}  // namespace kes::gui
