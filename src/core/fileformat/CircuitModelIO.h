#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "fileformat/CircuitDescription.h"

namespace kes {

class Circuit;

struct BuildOptions {
  // Parts and wires must lie on the 1153 x 865 canvas (a circuit file); an imported netlist
  // that is only analysed may be larger.
  bool canvasLimits = true;
  // The model must keep the parts in the given order (a circuit file, which the model wrote);
  // an import lets the model order its parts as it would order them for the editor.
  bool keepOrder = true;
};

// Checks the whole description (classes, rotations, positions, names, values, pins, wiring)
// and only then builds it into `fresh`, which must be empty, through the model's own
// operations, without messages or automatic renaming. On an error `fresh` is left empty and the
// error names the JSON path of the offending member.
std::optional<CircuitFileError> BuildCircuit(const CircuitDescription& circuit, Circuit& fresh,
                                             BuildOptions options = {});

// Builds a netlist import that the layout made itself: its names already follow the naming rules
// and each node's branches form a tree through its dots, so only what would corrupt the model is
// checked (a known class, the catalogue's values, free names, pins that exist and carry one wire
// each). The model comes out as BuildCircuit with options {false, false} makes it. On an error
// `fresh` is left empty.
std::optional<CircuitFileError> BuildImportedCircuit(const CircuitDescription& circuit,
                                                     Circuit& fresh);

// The model as a description, in its collection orders.
CircuitDescription DescribeCircuit(const Circuit& circuit);

// Reads circuit-file text into a new circuit; the circuit is handed over only when all is well.
std::variant<std::unique_ptr<Circuit>, CircuitFileError> LoadCircuitText(std::string_view text);

}  // namespace kes
