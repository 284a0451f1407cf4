/*
 * Draws straight into the pixels of an RGB32 image wherever the result is plain opaque colour, and
 * falls back on a shared, lazily opened QPainter for the rest. Each primitive follows the same
 * path: it is recorded if recording is on, marks the tiles it covers, then writes its pixels
 * clipped to the image. The touched tiles tell Clear what to restore, and the changed ones tell
 * the view what to repaint. Texts, discs and symbols are prepared on first use and kept for later
 * redraws. PaintScaled replays the recorded list at another scale, or stretches the image when
 * that list is incomplete.
 */
#include "drawing/QtCanvas.h"

#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/Numbers.h"
#include "drawing/SymbolCache.h"

namespace kes::gui {
namespace {

// qRgb sets the top byte to 255, so every colour written to the image is opaque.
QRgb ToQRgb(Rgb c) {
  return qRgb(c.r, c.g, c.b);
}

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Empty lines are kept, so n breaks give n + 1 lines, the same count TextHeight arrives at.
QStringList Lines(std::string_view text) {
  return ToQString(text).split(QChar(kLineBreak));
}

// Enough for every label of a large circuit; a long session of edits starts over.
constexpr std::size_t kMostTextsKept = 8192;

}  // namespace

// metrics_ is built from font_, so font_ must stay declared before it in the class. Resize comes
// last because it allocates the image and fills it with the background colour.
QtCanvas::QtCanvas(int width, int height, QColor background, QFont font)
    : backgroundColour_(background),
      font_(std::move(font)),
      metrics_(font_),
      ascent_(metrics_.ascent()),
      lineHeight_(metrics_.height()) {
  Resize(width, height);
}

QtCanvas::~QtCanvas() = default;

void QtCanvas::Resize(int width, int height) {
  // An open painter draws on the image about to be replaced, so it has to be closed first.
  EndPainting();
  image_ = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  width_ = image_.width();
  height_ = image_.height();
  // Rounded up so that a partial tile at the right or bottom edge counts: a width of 100 gives
  // (100 + 31) / 32 = 4 tiles, the last covering x = 96 to 99.
  tilesX_ = (width_ + kTile - 1) / kTile;
  tilesY_ = (height_ + kTile - 1) / kTile;
  touched_.assign(std::size_t(tilesX_) * std::size_t(tilesY_), 0);
  changed_ = touched_;
  background_ = QImage();
  // The new image holds undefined pixels. With every tile marked and no background, Clear fills
  // all of it with the background colour.
  TouchAll();
  Clear();
}

void QtCanvas::SetRecording(bool on) {
  if (on == recording_) return;
  recording_ = on;
  drawn_.clear();
  // What is on the image now was never recorded.
  drawnStale_ = on;
}

void QtCanvas::Record(Drawn drawn) {
  drawn_.push_back(std::move(drawn));
}

// Bounds are inclusive and are clipped to the image before the division, so the tile indices stay
// in range. A span from x = 31 to x = 32 marks tiles 0 and 1, although it is only two pixels wide.
void QtCanvas::Touch(int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_ - 1);
  bottom = std::min(bottom, height_ - 1);
  if (left > right || top > bottom) return;
  for (int ty = top / kTile; ty <= bottom / kTile; ++ty) {
    const std::size_t row = std::size_t(ty) * std::size_t(tilesX_);
    for (int tx = left / kTile; tx <= right / kTile; ++tx)
      touched_[row + tx] = changed_[row + tx] = 1;
  }
}

void QtCanvas::TouchAll() {
  std::fill(touched_.begin(), touched_.end(), 1);
  std::fill(changed_.begin(), changed_.end(), 1);
}

QRegion QtCanvas::TilesOf(const std::vector<std::uint8_t>& marks) const {
  QRegion region;
  for (int ty = 0; ty < tilesY_; ++ty) {
    const std::size_t row = std::size_t(ty) * std::size_t(tilesX_);
    for (int tx = 0; tx < tilesX_;) {
      if (!marks[row + tx]) {
        ++tx;
        continue;
      }
      // Neighbouring marked tiles in a row are joined into one rectangle, which keeps the region
      // small. Tiles at the right and bottom may reach past the image, hence the intersection.
      const int from = tx;
      while (tx < tilesX_ && marks[row + tx]) ++tx;
      region +=
          QRect(from * kTile, ty * kTile, (tx - from) * kTile, kTile).intersected(image_.rect());
    }
  }
  return region;
}

// Empties only changed_. The touched_ marks stay, since Clear still has to restore those tiles.
QRegion QtCanvas::TakeChanged() {
  QRegion region = TilesOf(changed_);
  std::fill(changed_.begin(), changed_.end(), 0);
  return region;
}

// The font is set once per opening, so callers set only the pen. Whatever replaces image_ or hands
// it out must call EndPainting first.
QPainter& QtCanvas::Painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setFont(font_);
  }
  return *painter_;
}

void QtCanvas::EndPainting() const {
  painter_.reset();
}

QRgb* QtCanvas::Pixels() {
  // bits() unshares the image first; the painter, when open, draws on this same unshared image.
  uchar* bits = image_.bits();
  // Put and the row arithmetic of the primitives read stride_, so Pixels must be called before any
  // of them. The pointer holds only until the image is replaced or unshared again.
  stride_ = image_.bytesPerLine() / std::ptrdiff_t(sizeof(QRgb));
  return reinterpret_cast<QRgb*>(bits);
}

// Afterwards the image shows just the background and the list is empty, so the two agree again and
// the list can be replayed.
void QtCanvas::Clear() {
  drawn_.clear();
  drawnStale_ = false;
  const bool hasBackground = !background_.isNull() && background_.size() == image_.size();
  // Only the tiles drawn on since the background last showed: a copy of the whole image, several
  // megabytes, costs more than drawing a small circuit.
  const QRegion restored = TilesOf(touched_);
  // Restored tiles differ from what the view last showed, so they count as changed. This has to
  // happen before touched_ is emptied.
  for (std::size_t k = 0; k < touched_.size(); ++k) changed_[k] |= touched_[k];
  std::fill(touched_.begin(), touched_.end(), 0);
  // Someone else holds a copy of the image, so writing to it would first duplicate all of the old
  // pixels. Copying the background instead costs one copy and leaves nothing to restore. The
  // untouched tiles already equalled the background, so they need no repaint.
  if (hasBackground && !image_.isDetached()) {
    EndPainting();
    image_ = background_.copy();
  } else if (!restored.isEmpty()) {
    QRgb* pixels = Pixels();
    const QRgb colour = backgroundColour_.rgb();
    for (const QRect& r : restored) {
      for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* row = pixels + std::ptrdiff_t(y) * stride_ + r.left();
        if (hasBackground) {
          std::memcpy(row, reinterpret_cast<const QRgb*>(background_.constScanLine(y)) + r.left(),
                      std::size_t(r.width()) * sizeof(QRgb));
        } else {
          std::fill_n(row, r.width(), colour);
        }
      }
    }
  }
}

// A pixel outside the image changes nothing: Touch and Put both drop it, and PaintScaled leaves
// its record out by its bounds.
void QtCanvas::SetPixel(int x, int y, Rgb colour) {
  if (recording_)
    Record({Drawn::Kind::Pixel, x, y, 0, 0, ToQRgb(colour), 0, QRect(x, y, 1, 1), {}});
  Touch(x, y, x, y);
  Put(Pixels(), x, y, ToQRgb(colour));
}

void QtCanvas::CopyBlock(int srcX, int srcY, int width, int height, int dstX, int dstY) {
  EndPainting();
  TouchAll();
  drawnStale_ = true;
  // The block is a separate copy, so source and destination may overlap. Source mode then replaces
  // the pixels instead of blending them.
  const QImage block = image_.copy(srcX, srcY, width, height);
  QPainter p(&image_);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(dstX, dstY, block);
}

void QtCanvas::KeepAsBackground() {
  EndPainting();
  background_ = image_.copy();
  // Image and background are now identical, so no tile needs restoring until something is drawn.
  // The list restarts because its primitives have become part of the background.
  std::fill(touched_.begin(), touched_.end(), 0);
  drawn_.clear();
  drawnStale_ = false;
}

void QtCanvas::RemoveBackground() {
  background_ = QImage();
  // Every tile may hold pixels of the old background, so the next Clear has to fill all of them
  // with the plain colour.
  TouchAll();
  // What the background held is on the image until the next Clear, and in no list.
  drawnStale_ = true;
}

void QtCanvas::Line(int x1, int y1, int x2, int y2, Rgb colour) {
  if (recording_)
    Record({Drawn::Kind::Line,
            x1,
            y1,
            x2,
            y2,
            ToQRgb(colour),
            0,
            QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                  QPoint(std::max(x1, x2), std::max(y1, y2))),
            {}});
  Touch(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  QRgb* pixels = Pixels();
  const QRgb c = ToQRgb(colour);
  // Wires are level or upright: their runs are clipped once. The last pixel stays out, as it
  // does in the stepping below.
  if (y1 == y2) {
    if (unsigned(y1) >= unsigned(height_) || x1 == x2) return;
    // Turned into an inclusive run from left to right that still leaves out the end point: from 2
    // to 5 gives 2..4, from 5 to 2 gives 3..5.
    const int from = x1 < x2 ? x1 : x2 + 1, to = x1 < x2 ? x2 - 1 : x1;
    QRgb* row = pixels + std::ptrdiff_t(y1) * stride_;
    for (int x = std::max(from, 0), last = std::min(to, width_ - 1); x <= last; ++x) row[x] = c;
    return;
  }
  if (x1 == x2) {
    // As unsigned, a negative coordinate becomes a huge number, so one comparison rejects both
    // sides of the image.
    if (unsigned(x1) >= unsigned(width_)) return;
    const int from = y1 < y2 ? y1 : y2 + 1, to = y1 < y2 ? y2 - 1 : y1;
    for (int y = std::max(from, 0), last = std::min(to, height_ - 1); y <= last; ++y)
      pixels[std::ptrdiff_t(y) * stride_ + x1] = c;
    return;
  }
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // Bresenham's stepping, with err holding the distance from the ideal line. From (0,0) to (3,1),
  // dx = 3, dy = -1 and err starts at 2; the pixels set are (0,0), (1,0) and (2,1), and the loop
  // ends on reaching (3,1) without drawing it.
  int err = dx + dy;
  while (x1 != x2 || y1 != y2) {
    Put(pixels, x1, y1, c);
    // Both tests use the error from before either step, so x and y may advance together on a
    // diagonal.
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
  // The corners may come in any order and both are included. Clipping happens before recording, so
  // the list keeps only the visible part and a fill outside the image leaves no entry.
  const QRect r =
      QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
          .intersected(image_.rect());
  if (r.isEmpty()) return;
  if (recording_)
    Record({Drawn::Kind::Fill, r.left(), r.top(), r.right(), r.bottom(), ToQRgb(colour), 0, r, {}});
  Touch(r);
  QRgb* pixels = Pixels();
  const QRgb c = ToQRgb(colour);
  for (int y = r.top(); y <= r.bottom(); ++y)
    std::fill_n(pixels + std::ptrdiff_t(y) * stride_ + r.left(), r.width(), c);
}

void QtCanvas::OutlineRect(int x1, int y1, int x2, int y2, Rgb colour) {
  QRgb* pixels = Pixels();
  const QRgb c = ToQRgb(colour);
  const int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  if (recording_)
    Record({Drawn::Kind::Outline, l, t, r, b, c, 0, QRect(QPoint(l, t), QPoint(r, b)), {}});
  Touch(l, t, r, b);
  // The corners are set twice, which does no harm as the colour is opaque. Put clips each pixel,
  // so an outline partly outside the image shows just the sides that lie within it.
  for (int x = l; x <= r; ++x) {
    Put(pixels, x, t, c);
    Put(pixels, x, b, c);
  }
  for (int y = t; y <= b; ++y) {
    Put(pixels, l, y, c);
    Put(pixels, r, y, c);
  }
}

namespace {

// The pixels of a disc around its centre, row by row, and whether each is on its edge.
template <class Visit>
void ForDiscPixels(int radius, Visit visit) {
  // r² + r gives a round outline instead of single pixels sticking out at the poles.
  const int limit = radius * radius + radius;
  // For radius 2 the limit is 6: (2,1) gives 5 and is inside, (2,2) gives 8 and is not, so the
  // disc is a 5 x 5 square without its corners.
  auto inside = [limit](int dx, int dy) { return dx * dx + dy * dy <= limit; };
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (!inside(dx, dy)) continue;
      // A pixel is on the edge when one of its four direct neighbours lies outside. Radius 0 gives
      // a single pixel, which is an edge and so takes the rim colour.
      visit(
          dx, dy,
          !inside(dx + 1, dy) || !inside(dx - 1, dy) || !inside(dx, dy + 1) || !inside(dx, dy - 1));
    }
  }
}

}  // namespace

void QtCanvas::Disc(int cx, int cy, int radius, Rgb fill, Rgb rim) {
  QRgb* pixels = Pixels();
  const QRgb f = ToQRgb(fill), e = ToQRgb(rim);
  if (recording_)
    Record({Drawn::Kind::Disc,
            cx,
            cy,
            radius,
            0,
            f,
            e,
            QRect(cx - radius, cy - radius, 2 * radius + 1, 2 * radius + 1),
            {}});
  Touch(cx - radius, cy - radius, cx + radius, cy + radius);
  // The pixels of the few small radii the schematic uses are found once.
  constexpr int kLargestKept = 32;
  // Larger discs are worked out at each call and not kept, which bounds the memory of discs_.
  if (radius > kLargestKept) {
    ForDiscPixels(radius,
                  [&](int dx, int dy, bool edge) { Put(pixels, cx + dx, cy + dy, edge ? e : f); });
    return;
  }
  auto it = discs_.find(radius);
  if (it == discs_.end()) {
    DiscShape found;
    ForDiscPixels(radius, [&](int dx, int dy, bool edge) {
      found.pixels.push_back({dx, dy, edge});
      // Pixels arrive row by row from left to right, and a disc's row has no gaps. The first pixel
      // of a new dy therefore opens a row, and each later one moves its end.
      if (found.rows.empty() || found.rows.back().dy != dy)
        found.rows.push_back({dy, dx, dx});
      else
        found.rows.back().to = dx;
    });
    it = discs_.emplace(radius, std::move(found)).first;
  }
  // Two colours need the edge flag of each pixel; with a single colour whole rows can be filled at
  // once.
  if (f != e) {
    for (const DiscPixel& d : it->second.pixels) Put(pixels, cx + d.dx, cy + d.dy, d.edge ? e : f);
    return;
  }
  for (const DiscRow& row : it->second.rows) {
    const int y = cy + row.dy;
    if (unsigned(y) >= unsigned(height_)) continue;
    const int from = std::max(cx + row.from, 0), to = std::min(cx + row.to, width_ - 1);
    if (from <= to) std::fill_n(pixels + std::ptrdiff_t(y) * stride_ + from, to - from + 1, f);
  }
}

// The glyphs of a line of plain text as QPainter::drawText(QPoint, QString) places them, with
// the baseline at y = 0; nothing for a text that the layout might place otherwise (control
// characters, right to left).
QList<QGlyphRun> ShapeLine(const QString& line, const QFont& font, bool& cached, QRect& bounds) {
  // An early return leaves cached false, which tells the caller to let the painter lay the text
  // out. The bounds are only ever extended, so they must be passed in empty.
  cached = false;
  if (line.isEmpty() || line.isRightToLeft()) return {};
  for (QChar c : line) {
    if (c.unicode() < 0x20 || c.category() == QChar::Other_Format) return {};
  }
  QTextLayout layout(line, font);
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine textLine = layout.createLine();
  if (!textLine.isValid()) return {};
  // A width no label reaches, so that the line does not wrap.
  textLine.setLineWidth(1e9);
  layout.endLayout();
  // Anything but one line holding every character means that the layout split the text, so its
  // glyphs cannot stand for the whole.
  if (layout.lineCount() != 1 || textLine.textLength() != line.size()) return {};
  QList<QGlyphRun> runs = textLine.glyphRuns();
  const double baseline = textLine.y() + textLine.ascent();
  for (QGlyphRun& run : runs) {
    // The layout gives the run a bounding rectangle of its own, in the layout's coordinates,
    // which moving the glyphs leaves where it was: it moves with them here.
    const QRectF box = run.boundingRect().translated(0, -baseline);
    QList<QPointF> positions = run.positions();
    // The layout measures y from the top of the line. Taking the baseline off puts it at 0, and
    // the runs can then be drawn at any baseline point.
    for (QPointF& at : positions) at.ry() -= baseline;
    run.setPositions(positions);
    run.setBoundingRect(box);
    // Antialiased edges and hinting may reach past the glyphs' outlines.
    bounds |= box.toAlignedRect().adjusted(-3, -3, 3, 3);
  }
  cached = true;
  return runs;
}

void QtCanvas::Text(double x, double y, std::string_view text, Rgb colour) {
  // The y passed in is the top of the text, so the ascent is added to reach the baseline. A
  // whole-pixel baseline lets one coverage serve every position.
  const QPoint baseline(int(RoundHalfEven(x)), int(RoundHalfEven(y)) + ascent_);
  // A reference into texts_, good until a later Known empties the map. Nothing below looks up
  // another text.
  KnownText& known = Known(text);
  ShapedText& shaped = known.shape;
  if (!known.shaped) {
    shaped.runs = ShapeLine(ToQString(text), font_, shaped.cached, shaped.bounds);
    known.shaped = true;
  }
  if (recording_) {
    const QRect bounds =
        shaped.cached
            ? shaped.bounds.translated(baseline)
            : QRect(0, 0, width_, height_);  // placed by the layout: anywhere, for all we know
    Record({Drawn::Kind::Text, baseline.x(), baseline.y(), 0, 0, ToQRgb(colour), 0, bounds,
            std::string(text)});
  }
  if (!shaped.cached) {
    // Where the layout puts these glyphs is not known here, so the whole image counts as drawn on.
    TouchAll();
    QPainter& p = Painter();
    p.setPen(QColor(ToQRgb(colour)));
    p.drawText(baseline, ToQString(text));
    return;
  }
  Touch(shaped.bounds.translated(baseline));
  switch (shaped.drawing) {
    case TextDrawing::Blended:
      shaped.coverage.Blend(Pixels(), stride_, width_, height_, baseline, ToQRgb(colour));
      break;
    case TextDrawing::Painted:
      DrawGlyphs(shaped, baseline, ToQRgb(colour));
      break;
    case TextDrawing::Unchecked:
      DrawAndCheck(shaped, baseline, ToQRgb(colour));
      break;
  }
}

void QtCanvas::DrawGlyphs(const ShapedText& text, QPoint baseline, QRgb colour) {
  QPainter& p = Painter();
  p.setPen(QColor(colour));
  for (const QGlyphRun& run : text.runs) p.drawGlyphRun(baseline, run);
}

void QtCanvas::DrawAndCheck(ShapedText& text, QPoint baseline, QRgb colour) {
  // The check for the font as a whole comes first: if it fails, this text is settled as painted
  // and no coverage is computed.
  if (!BlendMatchesPainter()) {
    text.drawing = TextDrawing::Painted;
    DrawGlyphs(text, baseline, colour);
    return;
  }
  if (!text.coverageFound) {
    text.coverage = GlyphCoverage::Of(text.runs, text.bounds);
    text.coverageFound = true;
  }
  // A margin around the bounds: a pixel the painter drew beyond them shows as a difference.
  const QRect area =
      text.bounds.translated(baseline).adjusted(-4, -4, 4, 4).intersected(image_.rect());
  // Off the image: nothing to compare, until a drawing that shows.
  if (area.isEmpty()) return;
  // Copied before the painter draws, so both methods start from the same pixels. The image itself
  // gets the painter's result whatever the comparison says.
  QImage blended = image_.copy(area);
  DrawGlyphs(text, baseline, colour);
  // The copy's origin is the corner of area, so the baseline shifts by it: a baseline at (100, 50)
  // with area starting at (93, 30) becomes (7, 20).
  text.coverage.Blend(reinterpret_cast<QRgb*>(blended.bits()),
                      blended.bytesPerLine() / std::ptrdiff_t(sizeof(QRgb)), blended.width(),
                      blended.height(), baseline - area.topLeft(), colour);
  bool same = true;
  for (int y = 0; same && y < area.height(); ++y) {
    same = std::memcmp(blended.constScanLine(y),
                       image_.constScanLine(area.top() + y) + std::size_t(area.left()) * 4,
                       std::size_t(area.width()) * 4) == 0;
  }
  text.drawing = same ? TextDrawing::Blended : TextDrawing::Painted;
}

bool QtCanvas::BlendMatchesPainter() {
  if (blendCheck_ != BlendCheck::NotYet) return blendCheck_ == BlendCheck::Matches;
  // Set before the work, so that the early return below also leaves a final answer and the test is
  // not repeated.
  blendCheck_ = BlendCheck::Differs;
  bool cached = false;
  QRect bounds;
  // Kerned pairs, descenders, thin strokes and the symbols of the labels.
  const QList<QGlyphRun> runs =
      ShapeLine(QStringLiteral("Wy AV,;gq fi 1 k\u03a9 2,2 \u00b5F \u03b2"), font_, cached, bounds);
  if (!cached) return false;
  // A pattern of varied colours goes underneath, because rounding differences between the two
  // blends depend on the pixel below as well as on the coverage.
  QImage painted(bounds.size(), QImage::Format_RGB32);
  for (int y = 0; y < painted.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(painted.scanLine(y));
    for (int x = 0; x < painted.width(); ++x)
      line[x] = qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 73) & 255, (x * 91 + y * 29) & 255);
  }
  QImage blended = painted.copy();
  const QRgb colour = qRgb(200, 40, 120);
  {
    // The inner block ends this painter before the image is compared.
    QPainter p(&painted);
    p.setPen(QColor(colour));
    // Moves the top left of the bounds to the image's origin: bounds starting at (-3, -15) put the
    // baseline at (3, 15).
    for (const QGlyphRun& run : runs) p.drawGlyphRun(-bounds.topLeft(), run);
  }
  GlyphCoverage::Of(runs, bounds)
      .Blend(reinterpret_cast<QRgb*>(blended.bits()),
             blended.bytesPerLine() / std::ptrdiff_t(sizeof(QRgb)), blended.width(),
             blended.height(), -bounds.topLeft(), colour);
  if (blended == painted) blendCheck_ = BlendCheck::Matches;
  return blendCheck_ == BlendCheck::Matches;
}

QtCanvas::KnownText& QtCanvas::Known(std::string_view text) const {
  // TextWidth followed by Text for the same label finds its entry here, without hashing.
  if (lastKnown_ && text == lastText_) return *lastKnown_;
  auto it = texts_.find(text);
  if (it == texts_.end()) {
    // Empties the whole map, which ends every reference handed out earlier. lastText_ and
    // lastKnown_ are set again below before anything reads them.
    if (texts_.size() >= kMostTextsKept) texts_.clear();
    it = texts_.emplace(std::string(text), KnownText()).first;
  }
  // The view refers to the map's own key, not to the caller's text, which may be gone by the next
  // call. Entries of an unordered_map keep their address when it grows.
  lastText_ = it->first;
  lastKnown_ = &it->second;
  return it->second;
}

double QtCanvas::TextWidth(std::string_view text) const {
  KnownText& known = Known(text);
  // A negative width means not measured yet. The widest line counts, and an empty text measures 0
  // and is remembered as such.
  if (known.width < 0) {
    int widest = 0;
    for (const QString& line : Lines(text))
      widest = std::max(widest, metrics_.horizontalAdvance(line));
    known.width = widest;
  }
  return known.width;
}

double QtCanvas::TextHeight(std::string_view text) const {
  // An empty text still takes one line; two breaks make three.
  const auto lines = 1 + std::count(text.begin(), text.end(), kLineBreak);
  return double(lineHeight_) * double(lines);
}

void QtCanvas::Symbol(std::string_view name, int left, int top) {
  auto it = symbols_.find(name);
  if (it == symbols_.end()) {
    // The picture is kept even when it is null, so an unknown name is asked for just once.
    SymbolPicture picture{SymbolCache::Shared().Get(ToQString(name)), false, {}};
    const QImage& image = picture.image;
    picture.cutOut = image.format() == QImage::Format_ARGB32;
    for (int y = 0; picture.cutOut && y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width();) {
        const int alpha = qAlpha(line[x]);
        // One translucent pixel makes the picture unfit for copying. The break leaves only this
        // row; the outer loop then stops on cutOut.
        if (alpha != 0 && alpha != 255) {
          picture.cutOut = false;
          break;
        }
        int end = x;
        while (end < image.width() && qAlpha(line[end]) == alpha) ++end;
        if (alpha == 255) picture.runs.push_back({y, x, end - x});
        x = end;
      }
    }
    // Runs gathered before a translucent pixel turned up are dropped, since the painter draws the
    // whole picture.
    if (!picture.cutOut) picture.runs.clear();
    it = symbols_.emplace(std::string(name), std::move(picture)).first;
    // Taken once the picture sits in its final place in the map. constBits does not unshare the
    // image, so the pointer stays good while the entry's image is unchanged.
    it->second.bits = reinterpret_cast<const QRgb*>(it->second.image.constBits());
    it->second.stride = it->second.image.bytesPerLine() / std::ptrdiff_t(sizeof(QRgb));
  }
  const SymbolPicture& symbol = it->second;
  if (symbol.image.isNull()) return;
  if (recording_)
    Record({Drawn::Kind::Symbol, left, top, 0, 0, 0, 0,
            QRect(left, top, symbol.image.width(), symbol.image.height()), std::string(name)});
  Touch(left, top, left + symbol.image.width() - 1, top + symbol.image.height() - 1);
  if (!symbol.cutOut) {
    Painter().drawImage(left, top, symbol.image);
    return;
  }
  QRgb* pixels = Pixels();
  for (const SymbolPicture::Run& run : symbol.runs) {
    const int y = top + run.y;
    if (unsigned(y) >= unsigned(height_)) continue;
    // Here `to` is exclusive. With left = -3 and a run of 10 pixels at x = 0, from is 0 and to is
    // 7, so 7 pixels are copied, starting at pixel 3 of the picture's row.
    const int from = std::max(left + run.x, 0), to = std::min(left + run.x + run.length, width_);
    if (from >= to) continue;
    const QRgb* source = symbol.bits + std::ptrdiff_t(run.y) * symbol.stride;
    std::memcpy(pixels + std::ptrdiff_t(y) * stride_ + from, source + (from - left),
                std::size_t(to - from) * sizeof(QRgb));
  }
}

void QtCanvas::PaintScaled(QPainter& p, const QRect& area, double scale) const {
  const QRect painted = area.intersected(image_.rect());
  if (painted.isEmpty()) return;
  // At a whole-number scale each pixel becomes an equal block, so smoothing would only blur it.
  const bool whole = scale == std::floor(scale);
  // Without a complete list the image is stretched. Calling Image also closes the shared painter
  // before the image is read.
  if (!recording_ || drawnStale_) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, !whole);
    p.drawImage(QRectF(painted), Image(), QRectF(painted));
    return;
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (!background_.isNull() && background_.size() == image_.size()) {
    FindBackgroundDots();
    if (backgroundDotsUsable_) {
      p.fillRect(painted, backgroundColour_);
      for (const auto& [at, colour] : backgroundDots_)
        if (painted.contains(at)) p.fillRect(QRectF(at.x(), at.y(), 1, 1), QColor(colour));
    } else {
      p.drawImage(QRectF(painted), background_, QRectF(painted));
    }
  } else {
    p.fillRect(painted, backgroundColour_);
  }
  p.setFont(font_);
  // Replayed in the order of drawing, so that later primitives cover earlier ones as they do on
  // the image.
  for (const Drawn& d : drawn_) {
    if (!d.bounds.intersects(painted)) continue;
    const QColor colour(d.colour);
    switch (d.kind) {
      case Drawn::Kind::Pixel:
        p.fillRect(QRectF(d.a, d.b, 1, 1), colour);
        break;
      case Drawn::Kind::Line:
        // As on the image, without the last pixel.
        if (d.b == d.d && d.a != d.c) {
          const int from = d.a < d.c ? d.a : d.c + 1, to = d.a < d.c ? d.c - 1 : d.a;
          p.fillRect(QRectF(from, d.b, to - from + 1, 1), colour);
        } else if (d.a == d.c && d.b != d.d) {
          const int from = d.b < d.d ? d.b : d.d + 1, to = d.b < d.d ? d.d - 1 : d.b;
          p.fillRect(QRectF(d.a, from, 1, to - from + 1), colour);
        } else if (d.a != d.c || d.b != d.d) {
          p.setRenderHint(QPainter::Antialiasing, true);
          p.setPen(QPen(colour, 1.0, Qt::SolidLine, Qt::FlatCap));
          // Half a pixel is added to run through pixel centres, and the flat cap keeps the line
          // from reaching beyond its end points.
          p.drawLine(QPointF(d.a + 0.5, d.b + 0.5), QPointF(d.c + 0.5, d.d + 0.5));
          p.setRenderHint(QPainter::Antialiasing, false);
        }
        break;
      case Drawn::Kind::Fill:
        p.fillRect(QRectF(d.a, d.b, d.c - d.a + 1, d.d - d.b + 1), colour);
        break;
      case Drawn::Kind::Outline:
        p.fillRect(QRectF(d.a, d.b, d.c - d.a + 1, 1), colour);
        p.fillRect(QRectF(d.a, d.d, d.c - d.a + 1, 1), colour);
        p.fillRect(QRectF(d.a, d.b, 1, d.d - d.b + 1), colour);
        p.fillRect(QRectF(d.c, d.b, 1, d.d - d.b + 1), colour);
        break;
      case Drawn::Kind::Disc: {
        // Round at the view's density, over the same pixels as the image's disc.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(d.rim), 1.0));
        p.setBrush(colour);
        const double r = d.c;
        // The pen is 1 wide and centred on the ellipse, so it adds half a pixel on each side:
        // centre 10 and radius 3 give an ellipse from 7.5 to 13.5, painted from 7 to 14, which is
        // pixels 7 to 13.
        p.drawEllipse(QRectF(d.a - r + 0.5, d.b - r + 0.5, 2 * r, 2 * r));
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, false);
        break;
      }
      case Drawn::Kind::Text:
        p.setPen(colour);
        p.drawText(QPoint(d.a, d.b), ToQString(d.text));
        break;
      case Drawn::Kind::Symbol: {
        // The list holds just the name; the picture comes from the cache that Symbol filled when
        // it drew it.
        auto it = symbols_.find(std::string_view(d.text));
        if (it == symbols_.end() || it->second.image.isNull()) break;
        p.setRenderHint(QPainter::SmoothPixmapTransform, !whole);
        p.drawImage(QRectF(d.bounds), it->second.image);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        break;
      }
    }
  }
}

void QtCanvas::FindBackgroundDots() const {
  // The key changes with the background's contents, so the scan runs once per background,
  // including one that was given up for having too many dots.
  if (background_.cacheKey() == backgroundDotsKey_) return;
  backgroundDotsKey_ = background_.cacheKey();
  backgroundDots_.clear();
  backgroundDotsUsable_ = true;
  // A grid of the canvas's size has some 16 000 dots; a picture with many more is scaled.
  constexpr std::size_t kMostDots = 100000;
  const QRgb plain = backgroundColour_.rgb();
  for (int y = 0; y < background_.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(background_.constScanLine(y));
    for (int x = 0; x < background_.width(); ++x) {
      // The top byte is forced to 255 on both sides, so only red, green and blue decide whether a
      // pixel is a dot.
      if ((line[x] | 0xff000000) == (plain | 0xff000000)) continue;
      // Reached on finding one dot more than the limit. The partial list is dropped, and
      // PaintScaled draws the background picture instead.
      if (backgroundDots_.size() == kMostDots) {
        backgroundDots_.clear();
        backgroundDotsUsable_ = false;
        return;
      }
      backgroundDots_.emplace_back(QPoint(x, y), line[x]);
    }
  }
}

void QtCanvas::Refresh() {
  // The painter is closed before the callback, so the image is finished and unshared by painting
  // when the widget reads it.
  EndPainting();
  if (onRefresh_) onRefresh_();
}

}  // namespace kes::gui
