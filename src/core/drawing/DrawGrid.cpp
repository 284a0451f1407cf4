/*
 * Builds the dot grid by block copies from a single pixel and keeps it as the background.
 */
#include "drawing/DrawGrid.h"

namespace kes {

void DrawGrid(ICanvas& canvas, bool showGrid) {
  if (!showGrid) return;
  const int w = canvas.Width(), h = canvas.Height();
  canvas.SetPixel(0, 0, colours::Grey);
  for (int i = 1; i <= w / kGridStep - 1; ++i)
    canvas.CopyBlock(0, 0, kGridStep, 1, kGridStep * i, 0);
  // Copies full-width bands, so the top row needs its dots first.
  for (int j = 1; j <= h / kGridStep - 1; ++j)
    canvas.CopyBlock(0, 0, w, kGridStep, 0, kGridStep * j);
  canvas.KeepAsBackground();
}

}  // namespace kes
