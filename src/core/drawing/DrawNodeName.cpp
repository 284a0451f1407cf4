/*
 * Picks one wire of the node to carry its name, places the text by that wire's direction and
 * widens the extent.
 */
#include "drawing/DrawNodeName.h"

namespace kes {

void DrawNodeName(const SchematicScene& scene, ICanvas& canvas, const clsNode& node,
                  DrawingExtent& extent) {
  const bool hasSelection = scene.hasSelection;
  const clsWire* longest = nullptr;
  for (const clsBranch& branch : node.Branches) {
    if (hasSelection && node.Selected && !branch.Selected) continue;
    // The strict comparison keeps the first of equally long wires.
    for (const clsWire& wire : branch.Wires)
      if (!longest || wire.Length() > longest->Length()) longest = &wire;
  }
  if (!longest) return;

  const std::string text = NodeVoltageName(node, scene.circuit.Parts);
  const double tw = canvas.TextWidth(text), th = canvas.TextHeight(text);
  const bool vertical = longest->X1 == longest->X2;
  double x, y;
  if (vertical) {
    x = longest->X1 + 4;
    y = (double(longest->Y1) + longest->Y2 - th) / 2;
  } else {
    y = longest->Y1 - th;
    x = (double(longest->X1) + longest->X2 - tw) / 2;
  }
  // On screen an unselected node still gets its name during a selection, but the text is not
  // counted.
  if (!(hasSelection && !longest->Branch->Selected)) {
    // The left edge needs no counting: the wire itself lies 4 pixels further left.
    if (vertical) {
      extent.TakeInMaxX(x + tw);
      extent.TakeInMinY(y);
      extent.TakeInMaxY(y + th);
    } else {
      extent.TakeInMinY(y);
      extent.TakeInMinX(x);
      extent.TakeInMaxX(x + tw);
    }
  }
  canvas.Text(x, y, text, colours::Black);
}

}  // namespace kes
