#pragma once

#include <string>

#include "base/Signal.h"
#include "model/clsNodes.h"
#include "model/clsParts.h"

namespace kes {

class clsBranch;
class clsPart;
class clsWire;

// A change of the circuit that those who show it may have to follow.
struct CircuitChange {
  enum class Kind {
    Redraw,       // the picture changed: redraw the whole canvas
    RemovalDone,  // a removal finished: redraw, unless the caller runs several and redraws once
    PartAdded,    // a part joined the circuit
    PartRemoved,  // a part left the circuit
    SegmentDrawn  // a wire segment was added or extended to (X1, Y1)-(X2, Y2)
  };
  Kind kind = Kind::Redraw;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// The parts and nodes of one schematic, and the signals that tell what happens to them. Those
// who hold references into the circuit listen to the "Going" signals, which come before the
// object is destroyed.
class Circuit {
 public:
  Circuit();
  Circuit(const Circuit&) = delete;
  Circuit& operator=(const Circuit&) = delete;
  ~Circuit();

  // Declared first so that it is destroyed last: parts outlive the branches that name their pins.
  clsParts Parts;
  clsNodes Nodes;

  Signal<const CircuitChange&> Changed;
  Signal<const clsPart&> PartGoing;
  // A segment about to be destroyed, and the segment that takes its place (its copy when a split
  // moves it) or nullptr.
  Signal<const clsWire&, clsWire*> WireGoing;
  // A branch about to be destroyed with its segments.
  Signal<const clsBranch&> BranchGoing;

  // Destroys every node, branch and part without telling anyone (end of the circuit).
  void Clear();
};

// A node is ground when a ground symbol's pin lies on it.
bool IsGroundNode(const clsNode& node, const clsParts& parts);
// The name a node's voltage carries in equations and on the canvas: "0" for a ground node,
// otherwise its key.
std::string NodeVoltageName(const clsNode& node, const clsParts& parts);

}  // namespace kes
