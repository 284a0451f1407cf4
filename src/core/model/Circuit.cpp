#include "model/Circuit.h"

#include "model/clsPart.h"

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

bool IsGroundNode(const clsNode& node, const clsParts& parts) {
  for (const clsPart& part : parts) {
    if (part.IsClass("GND") && part.Pins.Count() > 0 && part.Pins.Item(1).Node() == &node) {
      return true;
    }
  }
  return false;
}

std::string NodeVoltageName(const clsNode& node, const clsParts& parts) {
  return IsGroundNode(node, parts) ? "0" : node.Key;
}

}  // namespace kes
