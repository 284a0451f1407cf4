#pragma once

#include <cstdint>
#include <string_view>

namespace kes {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

namespace colours {
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb Grey{128, 128, 128};
inline constexpr Rgb White{255, 255, 255};
// Never drawn: symbol pixels of this colour are left out wherever a symbol is shown.
inline constexpr Rgb Transparent{128, 0, 128};
}  // namespace colours

// Label lines are separated by carriage returns.
inline constexpr char kLineBreak = '\r';

// A retained drawing surface in whole pixels (x right, y down) with an optional background
// picture that clearing restores. The schematic is drawn only through this interface, so the
// screen, the copy and the tests share one drawing routine.
class ICanvas {
 public:
  virtual ~ICanvas() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Restores the background picture, or the background colour when there is none.
  virtual void Clear() = 0;
  virtual void SetPixel(int x, int y, Rgb colour) = 0;
  // Copies a block of the current image within the canvas; the source is read before writing.
  virtual void CopyBlock(int srcX, int srcY, int width, int height, int dstX, int dstY) = 0;
  // The current image becomes the background picture.
  virtual void KeepAsBackground() = 0;
  virtual void RemoveBackground() = 0;

  // Excludes its last pixel, like the line of most raster libraries.
  virtual void Line(int x1, int y1, int x2, int y2, Rgb colour) = 0;
  // Both corners included.
  virtual void FillRect(int x1, int y1, int x2, int y2, Rgb colour) = 0;
  virtual void OutlineRect(int x1, int y1, int x2, int y2, Rgb colour) = 0;
  virtual void Disc(int cx, int cy, int radius, Rgb fill, Rgb rim) = 0;

  // One line of text with its top-left corner at (x, y); fractional positions are rounded by
  // the canvas.
  virtual void Text(double x, double y, std::string_view text, Rgb colour) = 0;
  // Lines are separated by kLineBreak: the width is the widest line's, the height all lines'.
  virtual double TextWidth(std::string_view text) const = 0;
  virtual double TextHeight(std::string_view text) const = 0;
  // Writes the lines one below the other from (x, y).
  virtual void MultiLineText(double x, double y, std::string_view text, Rgb colour);

  // A part symbol by bitmap name ("R0", "NPN90F"), its pixels of the transparent colour left out.
  virtual void Symbol(std::string_view name, int left, int top) = 0;

  // The drawing is complete and may be shown.
  virtual void Refresh() {}
};

}  // namespace kes
