#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "fileformat/CircuitDescription.h"
#include "fileformat/SpiceNetlist.h"

namespace kes {

class Circuit;

// A netlist laid out as a schematic: a part per element, a ground symbol on the ground net,
// a node per net whose branches form a tree through junction dots, parts in a grid.
struct ImportedCircuit {
  CircuitDescription circuit;
  // Netlist names and the model's names, in netlist order (elements; nets by first use).
  std::vector<std::pair<std::string, std::string>> partNames;
  std::vector<std::pair<std::string, std::string>> nodeNames;
  std::vector<std::string> notes;
  // The netlist names of the sources given an AC value, in netlist order.
  std::vector<std::string> acSources;
  // False when the layout reaches beyond the canvas, or has no wires to draw; such a circuit can
  // still be analysed.
  bool fitsCanvas = true;
};

// Linear in the size of the netlist.
std::variant<ImportedCircuit, SpiceError> LayOutNetlist(const SpiceNetlist& netlist);

// For a netlist that is only analysed: builds into `fresh`, which must be empty, the model of
// LayOutNetlist(netlist) without its wire segments (the same parts, places, values, nodes and
// branches), straight from the netlist, without the description between them (its circuit stays
// empty). Refuses
// what the model would refuse (a name in use), as BuildImportedCircuit does, leaving `fresh`
// empty. Linear in the size of the netlist.
std::variant<ImportedCircuit, CircuitFileError> BuildNetlistModel(const SpiceNetlist& netlist,
                                                                  Circuit& fresh);

}  // namespace kes
