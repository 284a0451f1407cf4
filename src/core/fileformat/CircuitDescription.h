#pragma once

#include <array>
#include <string>
#include <vector>

namespace kes {

// The whole schematic as plain data, in the model's collection orders: what a circuit file holds
// and what the netlist import lays out. Building a model from it checks everything first.
struct ValueDescription {
  std::string key;
  std::string value;
  std::string unit;
  bool operator==(const ValueDescription&) const = default;
};

struct PartDescription {
  std::string name;
  std::string partClass;
  int left = 0;
  int top = 0;
  int rotation = 0;
  bool flipped = false;
  // Two quarter turns leave a resistor, inductor or capacitor at its rotation with its pins
  // swapped; this records that half turn, which the rotation alone cannot show.
  bool reversed = false;
  std::vector<ValueDescription> values;
  bool operator==(const PartDescription&) const = default;
};

struct PinReference {
  std::string part;
  std::string pin;
  bool operator==(const PinReference&) const = default;
};

// One segment, [x1, y1, x2, y2].
using WireDescription = std::array<int, 4>;

struct BranchDescription {
  PinReference start;
  PinReference end;
  std::vector<WireDescription> wires;
  bool operator==(const BranchDescription&) const = default;
};

struct NodeDescription {
  std::string name;
  std::vector<BranchDescription> branches;
  bool operator==(const NodeDescription&) const = default;
};

struct CircuitDescription {
  std::vector<PartDescription> parts;
  std::vector<NodeDescription> nodes;
  bool operator==(const CircuitDescription&) const = default;
};

// Where a circuit file is wrong: a JSON pointer such as "/parts/3/rotation", or "line 12" for
// a syntax error, and what is wrong there.
struct CircuitFileError {
  std::string where;
  std::string what;
  std::string Describe() const { return where.empty() ? what : where + ": " + what; }
};

}  // namespace kes
