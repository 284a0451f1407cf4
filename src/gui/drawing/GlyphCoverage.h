#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kes::gui {

// How much of each pixel a text's glyphs cover, as the raster painter blends them into an
// image: drawn from it, a text costs one blend per pixel instead of the painter's walk through
// its glyph cache, glyph by glyph. The painter blends glyph after glyph, so that a pixel under
// two glyphs is blended twice: a glyph that covers a pixel of an earlier one goes to a layer of
// its own, blended after them.
class GlyphCoverage {
 public:
  // Of glyph runs placed around the start of their baseline, all of whose pixels lie in
  // `bounds` (around the same point).
  static GlyphCoverage Of(const QList<QGlyphRun>& runs, const QRect& bounds);

  // Blends the opaque `colour` into an image of opaque pixels (RGB32), `width` x `height` with
  // rows `stride` pixels apart, with the start of the baseline at `at`; what falls outside the
  // image is left out. The arithmetic is the raster painter's for a glyph without gamma
  // correction: coverage a gives colour x a / 255 + pixel x (255 - a) / 255, each product
  // rounded as the painter rounds it.
  void Blend(QRgb* pixels, std::ptrdiff_t stride, int width, int height, QPoint at,
             QRgb colour) const;

 private:
  struct Layer {
    QRect rect;  // around the start of the baseline, whole eights of pixels wide
    std::vector<std::uint8_t> coverage;  // row by row, rect.width() a row
  };
  std::vector<Layer> layers_;
};

}  // namespace kes::gui
