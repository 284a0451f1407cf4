#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRegion>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "drawing/Canvas.h"
#include "drawing/GlyphCoverage.h"

namespace kes::gui {

// The schematic canvas on a QImage, with a background layer that holds the grid. Every
// primitive sets whole pixels, so what the tests read back is exactly what was asked for.
//
// A redraw draws thousands of primitives: lines, discs and opaque symbols write the image's
// pixels directly, clipped once per primitive, and so do texts, blended from their glyphs'
// coverage with the painter's arithmetic (see GlyphCoverage). What only the painter draws (a
// text's first drawing, texts it lays out itself, translucent symbols) shares one painter that
// stays open until the next handing out of the image (Image, Refresh) or change of its size.
// A painter on a shared image would draw into every copy of it: the image is only handed out
// with the painter closed, and the next one opens on an image of its own.
// Looks texts up by view, without a string made for each look-up.
struct TextKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept {
    return std::hash<std::string_view>{}(text);
  }
};
template <class T>
using TextMap = std::unordered_map<std::string, T, TextKeyHash, std::equal_to<>>;

class QtCanvas final : public ICanvas {
 public:
  explicit QtCanvas(int width, int height, QColor background = Qt::white, QFont font = QFont());
  ~QtCanvas() override;
  QtCanvas(const QtCanvas&) = delete;
  QtCanvas& operator=(const QtCanvas&) = delete;

  // Starts over at the new size, without a background picture.
  void Resize(int width, int height);
  const QImage& Image() const {
    EndPainting();
    return image_;
  }
  const QFont& Font() const { return font_; }
  // Where the image changed since the last call, for the widget that shows it.
  QRegion TakeChanged();
  // Called by Refresh, for the widget that shows the image.
  void SetOnRefresh(std::function<void()> onRefresh) { onRefresh_ = std::move(onRefresh); }

  // While recording, the canvas also keeps what was drawn on top of the background since the
  // last Clear, so that a zoomed or high-density view draws it again at its own scale instead
  // of stretching the image's pixels. Off at first: the image alone needs no list. What was
  // drawn before recording began is in the list only after the next Clear.
  void SetRecording(bool on);
  bool Recording() const { return recording_; }
  // Draws the part `area` of the canvas (canvas pixels) on a painter whose transform maps
  // canvas pixels to the view's; `scale` is the view's device pixels per canvas pixel.
  void PaintScaled(QPainter& painter, const QRect& area, double scale) const;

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
  QPainter& Painter();
  void EndPainting() const;
  // The first pixel of the image, unshared; its rows are stride_ pixels apart.
  QRgb* Pixels();
  // Marks the tiles under a part of the image drawn on (inclusive bounds).
  void Touch(int left, int top, int right, int bottom);
  void Touch(const QRect& r) {
    if (!r.isEmpty()) Touch(r.left(), r.top(), r.right(), r.bottom());
  }
  void TouchAll();
  // The tiles set in marks, as rectangles of the image, row by row.
  QRegion TilesOf(const std::vector<std::uint8_t>& marks) const;
  void Put(QRgb* pixels, int x, int y, QRgb colour) const {
    if (unsigned(x) < unsigned(width_) && unsigned(y) < unsigned(height_))
      pixels[std::ptrdiff_t(y) * stride_ + x] = colour;
  }

  // The pixels of a disc around its centre, row by row, by radius.
  struct DiscPixel {
    int dx, dy;
    bool edge;
  };
  struct DiscRow {
    int dy, from, to;  // dx from and to, inclusive
  };
  struct DiscShape {
    std::vector<DiscPixel> pixels;
    std::vector<DiscRow> rows;  // for a disc of one colour
  };
  std::unordered_map<int, DiscShape> discs_;

  QImage image_;
  // The image in tiles of kTile x kTile pixels, row by row. Clear restores only the tiles drawn
  // on since the background last showed; the widget repaints only the tiles that changed.
  static constexpr int kTile = 32;
  int tilesX_ = 0, tilesY_ = 0;
  std::vector<std::uint8_t> touched_;  // drawn on since the background last showed
  std::vector<std::uint8_t> changed_;  // drawn on or restored since TakeChanged
  int width_ = 0, height_ = 0;
  std::ptrdiff_t stride_ = 0;  // in pixels
  mutable std::unique_ptr<QPainter> painter_;
  QImage background_;
  QColor backgroundColour_;
  QFont font_;
  QFontMetrics metrics_;
  // Asked of the metrics at every text, they would lock the font engine each time.
  int ascent_ = 0, lineHeight_ = 0;
  // Texts as shaped, their glyphs placed on the baseline at x = 0: shaping a label again at
  // every redraw was most of the redraw's time. Empty for a text drawn unshaped.
  // A cached text is blended from its coverage once its first drawing by the painter has shown
  // that blend to give the painter's pixels; otherwise the painter draws it every time.
  enum class TextDrawing : std::uint8_t { Unchecked, Blended, Painted };
  struct ShapedText {
    bool cached = false;
    QList<QGlyphRun> runs;
    QRect bounds;  // of the runs' pixels, around the start of the baseline
    TextDrawing drawing = TextDrawing::Unchecked;
    bool coverageFound = false;
    GlyphCoverage coverage;
  };
  // What is known of a text, by text: labels repeat from one redraw to the next. A label's
  // line is measured and then drawn: the text last looked up is found without hashing it.
  struct KnownText {
    double width = -1;  // not measured yet
    bool shaped = false;
    ShapedText shape;
  };
  KnownText& Known(std::string_view text) const;
  mutable TextMap<KnownText> texts_;
  mutable std::string_view lastText_;  // a key of texts_
  mutable KnownText* lastKnown_ = nullptr;
  void DrawGlyphs(const ShapedText& text, QPoint baseline, QRgb colour);
  // Draws a text with the painter the first time, and finds whether the blend gives the same.
  void DrawAndCheck(ShapedText& text, QPoint baseline, QRgb colour);
  // Whether the blend of glyph coverage gives the painter's pixels on this platform and font,
  // for a text of every kind of glyph over pixels of every colour; found once.
  bool BlendMatchesPainter();
  enum class BlendCheck : std::uint8_t { NotYet, Matches, Differs };
  BlendCheck blendCheck_ = BlendCheck::NotYet;
  struct SymbolPicture {
    QImage image;  // null when there is no such symbol
    bool cutOut;   // every pixel opaque or transparent: copied, not blended
    struct Run {
      int y, x, length;  // opaque pixels in a row of the picture
    };
    std::vector<Run> runs;       // of a cut-out picture, row by row
    const QRgb* bits = nullptr;  // the picture's first row, read without asking the image
    std::ptrdiff_t stride = 0;   // in pixels
  };
  TextMap<SymbolPicture> symbols_;
  std::function<void()> onRefresh_;

  // One primitive as drawn, for PaintScaled.
  struct Drawn {
    enum class Kind : std::uint8_t { Pixel, Line, Fill, Outline, Disc, Text, Symbol };
    Kind kind;
    int a, b, c, d;    // the call's coordinates (x, y for a text or a symbol; c = radius)
    QRgb colour, rim;  // rim: a disc's edge
    QRect bounds;      // of its pixels, for leaving out what lies outside the painted area
    std::string text;  // a text, or a symbol's name
  };
  void Record(Drawn drawn);
  bool recording_ = false;
  // A copy of blocks of the image cannot be drawn again at another scale: until the next
  // Clear or KeepAsBackground the view stretches the image instead.
  bool drawnStale_ = false;
  std::vector<Drawn> drawn_;
  // The background's pixels of another colour than the background colour (the grid's dots),
  // found once per background: drawn one by one at a scale, they stay evenly spaced where a
  // scaled picture would drop or double rows of them. Empty with `backgroundDotsUsable_` false
  // when there are too many to be worth it.
  void FindBackgroundDots() const;
  mutable qint64 backgroundDotsKey_ = 0;
  mutable bool backgroundDotsUsable_ = false;
  mutable std::vector<std::pair<QPoint, QRgb>> backgroundDots_;
};

}  // namespace kes::gui
