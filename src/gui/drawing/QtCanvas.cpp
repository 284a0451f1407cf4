#include "drawing/QtCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Numbers.h"
#include "drawing/SymbolCache.h"

namespace kes::gui {
namespace {

QRgb ToQRgb(Rgb c) {
  return qRgb(c.r, c.g, c.b);
}

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QStringList Lines(std::string_view text) {
  return ToQString(text).split(QChar(kLineBreak));
}

}  // namespace

QtCanvas::QtCanvas(int width, int height, QColor background, QFont font)
    : backgroundColour_(background), font_(std::move(font)) {
  Resize(width, height);
}

void QtCanvas::Resize(int width, int height) {
  image_ = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  background_ = QImage();
  Clear();
}

void QtCanvas::Clear() {
  if (!background_.isNull() && background_.size() == image_.size())
    image_ = background_.copy();
  else
    image_.fill(backgroundColour_);
}

void QtCanvas::SetPixel(int x, int y, Rgb colour) {
  if (image_.valid(x, y)) image_.setPixel(x, y, ToQRgb(colour));
}

void QtCanvas::CopyBlock(int srcX, int srcY, int width, int height, int dstX, int dstY) {
  const QImage block = image_.copy(srcX, srcY, width, height);
  QPainter p(&image_);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(dstX, dstY, block);
}

void QtCanvas::KeepAsBackground() {
  background_ = image_.copy();
}

void QtCanvas::RemoveBackground() {
  background_ = QImage();
}

void QtCanvas::Line(int x1, int y1, int x2, int y2, Rgb colour) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  while (x1 != x2 || y1 != y2) {
    SetPixel(x1, y1, colour);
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

void QtCanvas::FillRect(int x1, int y1, int x2, int y2, Rgb colour) {
  const QRect r =
      QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
          .intersected(image_.rect());
  if (r.isEmpty()) return;
  QPainter p(&image_);
  p.fillRect(r, QColor(ToQRgb(colour)));
}

void QtCanvas::OutlineRect(int x1, int y1, int x2, int y2, Rgb colour) {
  const int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  for (int x = l; x <= r; ++x) {
    SetPixel(x, t, colour);
    SetPixel(x, b, colour);
  }
  for (int y = t; y <= b; ++y) {
    SetPixel(l, y, colour);
    SetPixel(r, y, colour);
  }
}

void QtCanvas::Disc(int cx, int cy, int radius, Rgb fill, Rgb rim) {
  // r² + r gives a round outline instead of single pixels sticking out at the poles.
  const int limit = radius * radius + radius;
  auto inside = [limit](int dx, int dy) { return dx * dx + dy * dy <= limit; };
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (!inside(dx, dy)) continue;
      const bool edge =
          !inside(dx + 1, dy) || !inside(dx - 1, dy) || !inside(dx, dy + 1) || !inside(dx, dy - 1);
      SetPixel(cx + dx, cy + dy, edge ? rim : fill);
    }
  }
}

void QtCanvas::Text(double x, double y, std::string_view text, Rgb colour) {
  QPainter p(&image_);
  p.setFont(font_);
  p.setPen(QColor(ToQRgb(colour)));
  const QFontMetrics fm(font_);
  p.drawText(QPoint(int(RoundHalfEven(x)), int(RoundHalfEven(y)) + fm.ascent()), ToQString(text));
}

double QtCanvas::TextWidth(std::string_view text) const {
  const QFontMetrics fm(font_);
  int widest = 0;
  for (const QString& line : Lines(text)) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

double QtCanvas::TextHeight(std::string_view text) const {
  return double(QFontMetrics(font_).height()) * double(Lines(text).size());
}

void QtCanvas::Symbol(std::string_view name, int left, int top) {
  const QImage& symbol = SymbolCache::Shared().Get(ToQString(name));
  if (symbol.isNull()) return;
  QPainter p(&image_);
  p.drawImage(left, top, symbol);
}

void QtCanvas::Refresh() {
  if (onRefresh_) onRefresh_();
}

}  // namespace kes::gui
