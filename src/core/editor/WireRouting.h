#pragma once

#include <variant>

#include "editor/EditorState.h"
#include "editor/RouteShape.h"

namespace kes {

class EditTarget;
class clsPin;

// What a leg of the wire being drawn ends on.
using LegTarget = std::variant<OnCanvas, clsPin*, clsWire*, clsCorner>;

// The route of the next leg of the editor's NewBranch: from its start pin while WireFrom is a
// part, else from the segment WireFrom, to the target; `end` is the end point for a wire, a
// corner or the canvas (ignored for a pin).
Route PlanLeg(const EditTarget& target, const LegTarget& to, Point end);

// Plans the leg and appends its segments to NewBranch through clsWires.Add, which draws them and
// merges a segment that continues the previous one while WireFrom is a segment.
void RouteWire(EditTarget& target, const LegTarget& to, Point end);

}  // namespace kes
