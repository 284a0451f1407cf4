#pragma once

#include "drawing/DrawingExtent.h"

namespace kes {

// The zoom of the canvas view, in window pixels per canvas pixel.
inline constexpr double kMinZoom = 0.5;
inline constexpr double kMaxZoom = 4.0;

double ClampZoom(double zoom);
// The next level up or down (50, 75, 100, 150, 200, 300, 400 %); a zoom between two levels, as a
// fit leaves it, goes to the next one in that direction.
double ZoomIn(double zoom);
double ZoomOut(double zoom);

// The zoom at which the drawing, with a grid step of margin all round, fills the visible part
// of the viewport (in window pixels), within the limits; 100 % for an empty drawing.
double FitZoom(const DrawingExtent& drawn, int visibleWidth, int visibleHeight);

// The scroll value (steps of 8 canvas pixels) that shows canvas position `canvasPos` at
// `windowOffset` window pixels from the viewport's edge at `zoom`, within 0 and `maximum`: the
// zoom keeps the point under the pointer, to within a step.
int ScrollToShow(double canvasPos, int windowOffset, double zoom, int maximum);

}  // namespace kes
