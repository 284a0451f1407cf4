#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "fileformat/CircuitDescription.h"
#include "fileformat/SpiceNetlist.h"

namespace kes {

// A netlist laid out as a schematic: a part per element, a ground symbol on the ground net,
// a node per net whose branches form a tree through junction dots, parts in a grid.
struct ImportedCircuit {
  CircuitDescription circuit;
  // Netlist names and the model's names, in netlist order (elements; nets by first use).
  std::vector<std::pair<std::string, std::string>> partNames;
  std::vector<std::pair<std::string, std::string>> nodeNames;
  std::vector<std::string> notes;
  // False when the layout reaches beyond the canvas; such a circuit can still be analysed.
  bool fitsCanvas = true;
};

// Linear in the size of the netlist.
std::variant<ImportedCircuit, SpiceError> LayOutNetlist(const SpiceNetlist& netlist);

}  // namespace kes
