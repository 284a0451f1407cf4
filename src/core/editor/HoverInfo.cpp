/*
 * Turns the canvas object under the pointer into text for status panels 1 and 2. A part is
 * narrowed down to the pin under the point, and a wire is described by its branch, node, end pins
 * and segment. For an empty canvas panel 1 is cleared and panel 2 gets the MainForm_StatusAuthors
 * text.
 */
#include <cmath>
#include <string>

#include "editor/EditTarget.h"
#include "editor/SchematicEditor.h"
#include "model/Geometry.h"

namespace kes {

namespace {

std::string PinName(const clsPin* pin) {
  if (!pin) return std::string();
  return (pin->Part ? pin->Part->Key : std::string()) + "." + pin->Key;
}

}  // namespace

void SchematicEditor::ShowHoverInfo(const CanvasObject& obj, double x, double y) {
  if (auto p = std::get_if<clsPart*>(&obj)) {
    const clsPart& part = **p;
    std::string panel1 = target_.Text("Component") + " " + part.Key;
    int ix = static_cast<int>(std::trunc(x)), iy = static_cast<int>(std::trunc(y));
    // PinAt takes whole pixels relative to the part's corner: x = 130.7 over a part with Left 120
    // is looked up at column 10.
    const clsPin* pin = PinAt(part, ix - part.Left, iy - part.Top);
    if (!pin) {
      view_.SetStatusText(1, panel1);
      return;
    }
    view_.SetStatusText(1, panel1 + ", " + target_.Text("pin") + " " + pin->Key);
    if (pin->Connected()) {
      std::string panel2 = target_.Text("branch") + " " + std::to_string(pin->Branch->Index);
      if (const clsNode* n = pin->Node()) panel2 += ", " + target_.Text("node") + " " + n->Key;
      view_.SetStatusText(2, panel2);
    } else {
      view_.SetStatusText(2, target_.Text("MainForm_StatusAuthors"));
    }
    return;
  }
  if (auto w = std::get_if<clsWire*>(&obj)) {
    const clsWire& wire = **w;
    const clsBranch& b = *wire.Branch;
    const clsNode* n = wire.Node();
    view_.SetStatusText(1, target_.Text("Branch") + " " + std::to_string(b.Index) + ", " +
                               target_.Text("Node") + " " + (n ? n->Key : std::string()));
    std::string panel2 = "StartPin: " + PinName(b.StartPin());
    // The end pin may be null, and then its label is left out too; PinName would otherwise leave a
    // bare "EndPin: ".
    if (b.EndPin()) panel2 += "; EndPin: " + PinName(b.EndPin());
    panel2 += "; Segment " + std::to_string(wire.Index);
    view_.SetStatusText(2, panel2);
    return;
  }
  view_.SetStatusText(1, std::string());
  view_.SetStatusText(2, target_.Text("MainForm_StatusAuthors"));
}

}  // namespace kes
