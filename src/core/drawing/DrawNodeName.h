#pragma once

#include <string>

#include "drawing/Canvas.h"
#include "drawing/DrawingExtent.h"
#include "drawing/SchematicScene.h"

namespace kes {

class clsNode;

// Writes the node's name beside its longest segment (to the right of a vertical one, above a
// horizontal one, centred on its middle) and counts the text into the extent. The name is the
// one the equations use for the node.
void DrawNodeName(const SchematicScene& scene, ICanvas& canvas, const clsNode& node,
                  DrawingExtent& extent);

}  // namespace kes
