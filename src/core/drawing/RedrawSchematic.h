#pragma once

#include <string_view>

#include "drawing/Canvas.h"
#include "drawing/DrawingExtent.h"
#include "drawing/SchematicScene.h"

namespace kes {

// Clears the canvas and draws the whole schematic: wires with node names node by node, the wire
// being drawn, labels, then symbols, frames and free-pin marks. For the screen (forScreen) the
// grid and selection colours show; for a copy the background is white, there are no selection
// colours and, while something is selected, only the selected objects are drawn. Returns the
// bounding box of what was counted.
DrawingExtent RedrawSchematic(const SchematicScene& scene, ICanvas& canvas, bool forScreen,
                              std::string_view decimalSeparator = ".");

}  // namespace kes
