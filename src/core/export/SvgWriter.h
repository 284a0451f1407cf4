#pragma once

#include <string>

#include "export/VectorCanvas.h"

namespace kes {

// The part of the canvas a picture shows, in canvas pixels.
struct PictureView {
  double left = 0, top = 0, width = 0, height = 0;
};

// A standalone SVG 1.1 document of the drawing as seen through the view, on white, one canvas
// pixel to one user unit: paths, circles and texts as <text> in the drawing's font.
std::string VectorDrawingSvg(const VectorDrawing& drawing, const PictureView& view);

}  // namespace kes
