#pragma once

namespace kes {

// A rectangle of whole pixels: its top-left pixel and its size. Right() and Bottom() are one past
// the last column and row; LastX() and LastY() are the last ones themselves.
struct Rect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  int LastX() const { return Left + Width - 1; }
  int LastY() const { return Top + Height - 1; }
  bool operator==(const Rect&) const = default;

  // The rectangle whose first and last columns and rows are the given ones.
  static Rect FromEdges(int left, int top, int lastX, int lastY) {
    return {left, top, lastX - left + 1, lastY - top + 1};
  }
};

}  // namespace kes
