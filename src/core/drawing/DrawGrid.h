#pragma once

#include "drawing/Canvas.h"

namespace kes {

inline constexpr int kGridStep = 8;

// Puts a grey dot at every grid point (multiples of 8) into the canvas's background picture,
// copying it from the canvas's own top rows: the canvas must be clear when this runs. Nothing
// happens when the grid is off.
void DrawGrid(ICanvas& canvas, bool showGrid);

}  // namespace kes
