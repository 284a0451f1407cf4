#pragma once

#include <cstdint>

#include "model/clsWires.h"

namespace kes {

class Circuit;
class clsNode;
class clsPin;

// One drawn wire run from StartPin to EndPin. Owned by its node's Branches once the wire is
// finished (by whoever draws it until then). Pins and Node are back-references.
class clsBranch {
 public:
  explicit clsBranch(Circuit& circuit);
  clsBranch(const clsBranch&) = delete;
  clsBranch& operator=(const clsBranch&) = delete;

  std::int32_t Index = 0;  // number within its node: Count + 1 when last added to it
  clsWires Wires;
  clsNode* Node = nullptr;
  bool Selected = false;

  Circuit& Schematic() const { return *circuit_; }

  clsPin* StartPin() const { return startPin_; }
  clsPin* EndPin() const { return endPin_; }
  // Assigning a pin also sets that pin's Branch to this branch.
  void StartPin(clsPin* pin);
  void EndPin(clsPin* pin);

  // The other end of the branch seen from `pin`: StartPin when pin is EndPin, else EndPin.
  clsPin* FarEnd(const clsPin* pin) const { return pin == endPin_ ? startPin_ : endPin_; }

 private:
  Circuit* circuit_;
  clsPin* startPin_ = nullptr;
  clsPin* endPin_ = nullptr;
};

}  // namespace kes
