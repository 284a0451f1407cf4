#pragma once

#include <string>

#include "drawing/Canvas.h"
#include "drawing/DrawingExtent.h"

namespace kes {

class Context;
class clsNode;

// The name a node carries in equations and on the canvas: "0" when a ground symbol stands on it,
// otherwise its key.
std::string NodeVoltageName(const Context& ctx, const clsNode& node);

// Writes the node's name beside its longest segment (to the right of a vertical one, above a
// horizontal one, centred on its middle) and counts the text into the extent.
void DrawNodeName(const Context& ctx, ICanvas& canvas, const clsNode& node, DrawingExtent& extent);

}  // namespace kes
