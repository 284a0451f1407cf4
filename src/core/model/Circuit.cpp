#include "model/Circuit.h"

namespace kes {

Circuit::Circuit() : Parts(*this), Nodes(*this) {}

Circuit::~Circuit() {
  Clear();
}

// Branches name pins: they go first, and nothing touches another object while it is destroyed.
void Circuit::Clear() {
  Nodes.Clear();
  Parts.Clear();
}

}  // namespace kes
