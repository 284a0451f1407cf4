/*
 * Ties a branch to its wire list and end pins; a replaced pin keeps its old link.
 */
#include "model/clsBranch.h"

#include "model/clsPin.h"

namespace kes {

clsBranch::clsBranch(Circuit& circuit) : circuit_(&circuit) {
  Wires.Branch = this;
}

void clsBranch::StartPin(clsPin* pin) {
  startPin_ = pin;
  if (pin) pin->Branch = this;
}

void clsBranch::EndPin(clsPin* pin) {
  endPin_ = pin;
  if (pin) pin->Branch = this;
}

}  // namespace kes
