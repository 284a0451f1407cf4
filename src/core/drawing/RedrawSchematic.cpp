/*
 * Draws the schematic back to front and gathers the bounding box on the way. DrawWires handles
 * each node's wires and then its name, DrawPartLabels writes the labels and DrawParts puts the
 * symbols on top. The labels must precede the parts, since DrawParts reads the text sizes that
 * DrawPartLabels has just stored. The selection decides separately what is drawn, in which colour
 * and what is counted.
 */
#include "drawing/RedrawSchematic.h"

#include <algorithm>

#include "drawing/DrawNodeName.h"
#include "drawing/DrawPartLabels.h"

namespace kes {
namespace {

constexpr int kFreePinRadius = 3;
constexpr int kDotRadius = 4;

void DrawWires(const SchematicScene& scene, ICanvas& canvas, bool forScreen,
               DrawingExtent& extent) {
  const bool hasSelection = scene.hasSelection;
  for (const clsNode& node : scene.circuit.Nodes) {
    for (const clsBranch& branch : node.Branches) {
      const bool drawn = forScreen || branch.Selected || !hasSelection;
      // Counting ignores forScreen: while something is selected, unselected wires appear on the
      // screen but stay out of the extent.
      const bool counted = !(hasSelection && !branch.Selected);
      const Rgb colour = forScreen && branch.Selected ? colours::Red : colours::Blue;
      for (const clsWire& w : branch.Wires) {
        if (drawn) {
          // The line leaves out its last pixel; a segment stored left to right gets it back.
          canvas.Line(w.X1, w.Y1, w.X1 < w.X2 ? w.X2 + 1 : w.X2, w.Y2, colour);
        }
        if (counted) {
          extent.TakeInX(w.X1);
          extent.TakeInX(w.X2);
          extent.TakeInY(w.Y1);
          extent.TakeInY(w.Y2);
        }
      }
    }
    // Runs after the node's branches, so the wire beside the name has already been counted.
    if (scene.options.ShowNodeNames && (node.Selected || forScreen || !hasSelection))
      DrawNodeName(scene, canvas, node, extent);
  }
}

void DrawParts(const SchematicScene& scene, ICanvas& canvas, bool forScreen,
               DrawingExtent& extent) {
  const bool hasSelection = scene.hasSelection;
  for (const clsPart& part : scene.circuit.Parts) {
    const bool shown = !hasSelection || forScreen || part.Selected;
    if (part.Visible() && !part.IsClass("DOT")) {
      const Rgb c = part.Selected && forScreen ? colours::Red : colours::Blue;
      if (shown) canvas.Symbol(part.Picture, part.Left, part.Top);
      if (forScreen && part.Selected)
        canvas.OutlineRect(part.Left, part.Top, part.Left + part.Width, part.Top + part.Height,
                           colours::Red);
      // Amounts to the same condition as shown, so free pins are marked just on parts that are
      // drawn. Pin centres are relative to the symbol's top-left corner.
      if (!(hasSelection && !part.Selected && !forScreen)) {
        for (const clsPin& pin : part.Pins)
          if (!pin.Connected())
            canvas.Disc(part.Left + pin.Center.X, part.Top + pin.Center.Y, kFreePinRadius, c, c);
      }
    } else if (part.Visible()) {
      // Visible junction dots come here and are drawn as discs instead of by picture name.
      if (shown) {
        const Point centre = part.Center();
        const Rgb rim = part.Selected && forScreen ? colours::Red : colours::Black;
        canvas.Disc(centre.X, centre.Y, kDotRadius, colours::Black, rim);
      }
    }

    // Unlike wires, a part is counted whenever it is shown, which on the screen includes
    // unselected ones.
    if (!shown) continue;
    const int tw = part.TextWidth, th = part.TextHeight;
    if (part.Rotation() % 180 == 0) {
      // Half of what the label overhangs on each side: text 60 over width 39 gives 10. A narrower
      // label gives 0, so the box never shrinks below the symbol.
      const int e = std::max(0, (tw - part.Width) / 2);
      extent.TakeInX(part.Left - e);
      extent.TakeInX(part.Left + part.Width + e);
      extent.TakeInY(part.Top - th);
      extent.TakeInY(part.Top + part.Height);
    } else {
      const int b = std::max(0, (th - part.Height) / 2);
      extent.TakeInX(part.Left);
      // The label starts 3 pixels right of the symbol, so its last pixel is at + 3 + tw - 1. With
      // Left 100, Width 25 and tw 40 the text covers 128 to 167.
      extent.TakeInX(part.Left + part.Width + tw + 2);
      extent.TakeInY(part.Top - b);
      extent.TakeInY(part.Top + part.Height + b);
    }
  }
}

}  // namespace

DrawingExtent RedrawSchematic(const SchematicScene& scene, ICanvas& canvas, bool forScreen,
                              std::string_view decimalSeparator) {
  if (forScreen)
    canvas.Clear();
  else
    canvas.FillRect(0, 0, canvas.Width(), canvas.Height(), colours::White);

  DrawingExtent extent = DrawingExtent::Empty(canvas.Width(), canvas.Height());
  DrawWires(scene, canvas, forScreen, extent);
  // The unfinished wire is drawn in both modes but not taken into the extent.
  if (const clsBranch* drawing = scene.wireInProgress) {
    for (const clsWire& w : drawing->Wires) canvas.Line(w.X1, w.Y1, w.X2, w.Y2, colours::Blue);
  }
  DrawPartLabels(scene, canvas, forScreen, decimalSeparator);
  DrawParts(scene, canvas, forScreen, extent);
  canvas.Refresh();
  return extent;
}

}  // namespace kes
