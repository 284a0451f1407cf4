#pragma once

#include "editor/EditorState.h"

namespace kes {

class EditTarget;
class clsParts;
class clsNodes;

// The first part, in the order of Parts, whose rectangle contains the point (borders included).
clsPart* PartAt(const clsParts& parts, int x, int y);
// True when the point lies in the wire's extent grown by 5 pixels on every side.
bool OnWire(int x, int y, const clsWire& wire);
// The first wire of any node's branches under the point, other than `skip`.
clsWire* WireAt(const clsNodes& nodes, int x, int y, const clsWire* skip = nullptr);
// The part, else the wire, else the canvas under the point: parts win over wires beneath them.
CanvasObject ObjectAt(const EditTarget& target, int x, int y, const clsWire* skip = nullptr);

}  // namespace kes
