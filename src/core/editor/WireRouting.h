#pragma once

#include <set>
#include <variant>

#include "editor/EditorState.h"
#include "editor/RouteShape.h"
#include "model/Point.h"

namespace kes {

class clsPin;

// What a leg of the wire being drawn ends on.
using LegTarget = std::variant<OnCanvas, clsPin*, clsWire*, clsCorner>;

// Where the next leg of the wire being drawn starts: at its start pin until a waypoint was
// clicked, then at the end of the wire's last segment (`segment`, null when the leg to the
// waypoint added none).
struct LegStart {
  bool fromSegment = false;
  const clsWire* segment = nullptr;
};

// The route of the next leg of the wire being drawn, from where it stands to the target; `end`
// is the end point for a wire, a corner or the canvas (ignored for a pin).
Route PlanLeg(const clsBranch& branch, LegStart from, const LegTarget& to, Point end);

// Plans the leg and appends its segments to the wire through clsWires.Add, which draws them and
// merges a segment that continues the previous one once the wire goes on from a segment.
void RouteWire(clsBranch& branch, LegStart from, const LegTarget& to, Point end);

class Circuit;
class clsPart;

// After `moved` parts moved or turned, their wires follow: a branch between two moved parts is
// shifted by (dx, dy) when `rigid` (all of them moved alike), and every other branch with an end
// on a moved part is re-routed whole from its far end to the pin where it now stands, with the
// shapes of a wire drawn from pin to pin. Nodes do not change: only wire geometry does. A wire
// that would leave the canvas (columns 0 to canvasWidth - 1, rows likewise) could not be saved:
// then every wire is put back as it was and the result is false, for the caller to put the
// parts back too.
bool FollowMovedParts(Circuit& circuit, const std::set<const clsPart*>& moved, bool rigid, int dx,
                      int dy, int canvasWidth, int canvasHeight);

}  // namespace kes
