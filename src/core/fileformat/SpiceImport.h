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
  // For each branch end in node order (start, then end), the index of its part in circuit.parts.
  std::vector<std::uint32_t> endParts;
  // False when the layout reaches beyond the canvas, or has no wires to draw; such a circuit can
  // still be analysed.
  bool fitsCanvas = true;
};

// What the layout puts down: a schematic to draw, or only what an analysis reads, with the same
// parts, places, values, nodes and branches but no wire segments.
enum class LayoutDetail { Drawing, Topology };

// Linear in the size of the netlist.
std::variant<ImportedCircuit, SpiceError> LayOutNetlist(
    const SpiceNetlist& netlist, LayoutDetail detail = LayoutDetail::Drawing);

// For a netlist that is only analysed: builds into `fresh`, which must be empty, the model that
// BuildImportedCircuit makes of LayOutNetlist(netlist, LayoutDetail::Topology), straight from the
// netlist, without the description between them (its circuit and endParts stay empty). Refuses
// what the model would refuse (a name in use), as BuildImportedCircuit does, leaving `fresh`
// empty. Linear in the size of the netlist.
std::variant<ImportedCircuit, CircuitFileError> BuildNetlistModel(const SpiceNetlist& netlist,
                                                                  Circuit& fresh);

}  // namespace kes
