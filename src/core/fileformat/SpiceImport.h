#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "fileformat/CircuitDescription.h"
#include "fileformat/SpiceNetlist.h"
#include "model/FlatCircuit.h"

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
  // The junction dots the layout adds that a circuit built without them (BuildFlatNetlist) leaves
  // out; they would be the last parts, named JunctionDotName(0), JunctionDotName(1) and so on.
  std::size_t dotsLeftOut = 0;
};

// Linear in the size of the netlist.
std::variant<ImportedCircuit, SpiceError> LayOutNetlist(const SpiceNetlist& netlist);

// The name the layout gives its k-th junction dot: "DOT0", "DOT1" ...
std::string JunctionDotName(std::size_t k);

// For a netlist that is only analysed: builds into `fresh`, which must be empty, the model of
// LayOutNetlist(netlist) without its wire segments (the same parts, places, values, nodes and
// branches), straight from the netlist, without the description between them (its circuit stays
// empty). Its names are unique by construction, so nothing is checked or looked up as they go
// in. Linear in the size of the netlist, which it takes and lets go once the parts stand.
std::variant<ImportedCircuit, CircuitFileError> BuildNetlistModel(SpiceNetlist&& netlist,
                                                                  Circuit& fresh);

// For a netlist read for its equations alone: the circuit the analysis reads, straight from the
// netlist, which it takes and lets go. It holds the parts and nodes of BuildNetlistModel, in the
// same order and with the same names and values, but not the junction dots (counted in
// dotsLeftOut): each terminal of a net of more than two has a branch of its own, with its far end
// free. The equations are the same; it takes a fraction of a model's room. Without names, the
// import's partNames and nodeNames stay empty.
struct FlatImport {
  std::unique_ptr<FlatCircuit> circuit;
  ImportedCircuit import;
};
FlatImport BuildFlatNetlist(SpiceNetlist&& netlist, bool names = true);

}  // namespace kes
