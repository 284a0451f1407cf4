/*
 * Turns glyph runs into layers of 8-bit coverage once, then blends a colour through them onto
 * 32-bit pixels. Building draws each glyph alone on a scratch picture and gathers glyphs into one
 * layer until two of them share a pixel, which starts the next layer. Blending clips each layer to
 * the target and works row by row, in eights, fours or single pixels as the processor allows.
 * Those paths round alike, so a pixel comes out the same whichever one handles it.
 */
#include "drawing/GlyphCoverage.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KES_BLEND_AVX2 1
#endif

namespace kes::gui {
namespace {

// Each 8-bit channel of x times a / 255, rounded as the raster painter rounds it.
inline std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
  // Two channels share the word, each with 16 bits of room. The largest sum, 65025 + 254 + 128 =
  // 65407, still fits, so nothing carries into the neighbour. Channel 200 with a = 128: 25600 +
  // 100 + 128 = 25828, and its high byte is 100.
  std::uint32_t t = (x & 0xff00ffu) * a;
  t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
  // These two channels are shifted down before the product, so the result's high bytes already lie
  // in place and need only the mask.
  x = ((x >> 8) & 0xff00ffu) * a;
  x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
  return x | t;
}

// The two weights add up to 255, so no channel of the sum passes 255. Coverage 0 returns the pixel
// unchanged, 255 the colour.
inline QRgb Blended(QRgb colour, QRgb pixel, std::uint32_t a) {
  return ByteMul(colour, a) + ByteMul(pixel, 255u - a);
}

#if defined(__SSE2__)
// The same for each 16-bit channel of x and m.
inline __m128i ByteMul16(__m128i x, __m128i m) {
  const __m128i t = _mm_mullo_epi16(x, m);
  // The shift must be the logical one: products above 32767 would count as negative in an
  // arithmetic shift.
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)),
                        8);
}
#endif

#if defined(KES_BLEND_AVX2)
// The attribute allows AVX2 in this function alone, whatever the build targets; it may run only
// where HasAvx2 is true.
__attribute__((target("avx2"))) inline __m256i ByteMul16(__m256i x, __m256i m) {
  const __m256i t = _mm256_mullo_epi16(x, m);
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80)), 8);
}

// Eight pixels at a time, as many as there are whole eights from x on; returns where it ended.
__attribute__((target("avx2"))) int BlendEights(QRgb* row, const std::uint8_t* a, int x, int n,
                                                QRgb colour) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(255);
  // Within each half of the register, unpacking takes its first or its last two pixels.
  const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(colour)), zero);
  // Multiplying by this repeats a coverage byte in all four channels: 0x80 becomes 0x80808080.
  const __m256i spread = _mm256_set1_epi32(0x01010101);
  for (; x + 8 <= n; x += 8) {
    long long eight;
    std::memcpy(&eight, a + x, sizeof eight);
    if (eight == 0) continue;
    const __m256i cover =
        _mm256_mullo_epi32(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(eight)), spread);
    // Low gets pixels 0, 1, 4, 5 and high 2, 3, 6, 7. The final pack also works per half, which
    // restores the order.
    const __m256i coverLow = _mm256_unpacklo_epi8(cover, zero),
                  coverHigh = _mm256_unpackhi_epi8(cover, zero);
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
    const __m256i low = _mm256_add_epi16(
        ByteMul16(c, coverLow),
        ByteMul16(_mm256_unpacklo_epi8(pixels, zero), _mm256_sub_epi16(full, coverLow)));
    const __m256i high = _mm256_add_epi16(
        ByteMul16(c, coverHigh),
        ByteMul16(_mm256_unpackhi_epi8(pixels, zero), _mm256_sub_epi16(full, coverHigh)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_packus_epi16(low, high));
  }
  return x;
}

// Asked once, after the processor's features are known (a static initialiser may run first).
bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}
#endif

// Blends n pixels of a row with their coverage.
void BlendRow(QRgb* row, const std::uint8_t* a, int n, QRgb colour, [[maybe_unused]] bool avx2) {
  // Each loop goes on where the one before stopped: with AVX2, 21 pixels go as 16, then 4, then 1.
  int x = 0;
#if defined(KES_BLEND_AVX2)
  if (avx2) x = BlendEights(row, a, x, n, colour);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero);  // two pixels' channels
  for (; x + 4 <= n; x += 4) {
    int four;
    std::memcpy(&four, a + x, sizeof four);
    // Between glyphs and strokes: nothing to blend.
    if (four == 0) continue;
    __m128i cover = _mm_cvtsi32_si128(four);
    cover = _mm_unpacklo_epi8(cover, cover);
    cover = _mm_unpacklo_epi16(cover, cover);  // each pixel's coverage in its four channels
    const __m128i coverLow = _mm_unpacklo_epi8(cover, zero),
                  coverHigh = _mm_unpackhi_epi8(cover, zero);
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i low =
        _mm_add_epi16(ByteMul16(c, coverLow),
                      ByteMul16(_mm_unpacklo_epi8(pixels, zero), _mm_sub_epi16(full, coverLow)));
    const __m128i high =
        _mm_add_epi16(ByteMul16(c, coverHigh),
                      ByteMul16(_mm_unpackhi_epi8(pixels, zero), _mm_sub_epi16(full, coverHigh)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(low, high));
  }
#endif
  for (; x < n; ++x) row[x] = Blended(colour, row[x], a[x]);
}

}  // namespace

// Overlapping glyphs need separate layers so that a shared pixel is blended once for each, as when
// drawn in turn. Empty bounds give no layers, and Blend then changes nothing.
GlyphCoverage GlyphCoverage::Of(const QList<QGlyphRun>& runs, const QRect& bounds) {
  GlyphCoverage out;
  if (bounds.isEmpty()) return out;
  const int w = bounds.width(), h = bounds.height();
  // One glyph at a time on a transparent picture: an opaque pen leaves its coverage in alpha.
  QImage scratch(w, h, QImage::Format_ARGB32_Premultiplied);
  scratch.fill(Qt::transparent);
  std::vector<std::uint8_t> glyph(std::size_t(w) * std::size_t(h));
  std::vector<std::uint8_t> layer(glyph.size());
  bool layerUsed = false;
  // Crops the layer to its covered pixels and appends it; clearing it for further glyphs is left
  // to the caller.
  auto keep = [&] {
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (!layer[std::size_t(y) * w + x]) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    // No pixel was covered, as with spaces alone.
    if (right < 0) return;
    // Rows of whole eights, the blend's step: a pixel of no coverage keeps its colour.
    const int width = (right - left + 1 + 7) / 8 * 8;
    // Columns 3 to 12 are 10 pixels and become 16. The box may thus reach past the bounds on the
    // right; the added columns stay 0.
    Layer kept{QRect(left, top, width, bottom - top + 1).translated(bounds.topLeft()), {}};
    kept.coverage.assign(std::size_t(width) * std::size_t(bottom - top + 1), 0);
    for (int y = top; y <= bottom; ++y) {
      const auto row = layer.begin() + std::ptrdiff_t(y) * w;
      std::copy(row + left, row + right + 1,
                kept.coverage.begin() + std::ptrdiff_t(y - top) * width);
    }
    out.layers_.push_back(std::move(kept));
  };
  QPainter p(&scratch);
  p.setPen(Qt::black);
  const QPointF origin(-bounds.left(), -bounds.top());
  for (const QGlyphRun& run : runs) {
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype k = 0; k < indexes.size() && k < positions.size(); ++k) {
      // Source mode replaces what is there; a transparent fill in SourceOver would leave the last
      // glyph standing.
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.fillRect(scratch.rect(), Qt::transparent);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      QGlyphRun one;
      one.setRawFont(run.rawFont());
      one.setGlyphIndexes({indexes[k]});
      one.setPositions({positions[k]});
      p.drawGlyphRun(origin, one);
      bool overlaps = false;
      for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < w; ++x) {
          const std::size_t at = std::size_t(y) * w + x;
          glyph[at] = std::uint8_t(qAlpha(line[x]));
          overlaps = overlaps || (glyph[at] && layer[at]);
        }
      }
      // The full layer is stored before this glyph enters the emptied one, so layers keep the
      // drawing order.
      if (overlaps) {
        keep();
        std::fill(layer.begin(), layer.end(), 0);
      }
      // At most one side is nonzero at a pixel here, so the OR merely copies.
      for (std::size_t at = 0; at < glyph.size(); ++at) layer[at] |= glyph[at];
      layerUsed = true;
    }
  }
  p.end();
  // The last layer met no overlap that would have stored it.
  if (layerUsed) keep();
  return out;
}

// The stride counts pixels, not bytes; `at` is where the origin of the bounds' coordinates lands
// in the target.
void GlyphCoverage::Blend(QRgb* pixels, std::ptrdiff_t stride, int width, int height, QPoint at,
                          QRgb colour) const {
#if defined(KES_BLEND_AVX2)
  const bool avx2 = HasAvx2();
#else
  const bool avx2 = false;
#endif
  for (const Layer& layer : layers_) {
    const QRect placed = layer.rect.translated(at);
    // QRect's right and bottom are inclusive. A layer 16 wide placed at -3 on a target 10 wide
    // gives 0 to 9: ten pixels, read from coverage column 3 on.
    const int left = std::max(placed.left(), 0), right = std::min(placed.right(), width - 1);
    const int top = std::max(placed.top(), 0), bottom = std::min(placed.bottom(), height - 1);
    if (left > right || top > bottom) continue;
    for (int y = top; y <= bottom; ++y) {
      BlendRow(pixels + std::ptrdiff_t(y) * stride + left,
               layer.coverage.data() + std::ptrdiff_t(y - placed.top()) * layer.rect.width() +
                   (left - placed.left()),
               right - left + 1, colour, avx2);
    }
  }
}

}  // namespace kes::gui
