#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "fileformat/SpiceImport.h"
#include "model/Circuit.h"

namespace kes {

// A circuit read from a file: its model, and for a netlist what the import made of it (read only
// for analysis, without the layout's description of the circuit). A netlist read for its
// equations alone has no model: only the circuit the analysis reads (flat).
struct LoadedCircuit {
  std::unique_ptr<Circuit> circuit;
  std::unique_ptr<FlatCircuit> flat;
  std::optional<ImportedCircuit> import;
};

enum class CircuitFileKind { CircuitFile, Netlist };

// By extension (.kcir; .cir, .net, .sp, .spice), else by content: a circuit file is a JSON
// object, anything else is read as a netlist.
CircuitFileKind KindOfCircuitFile(std::string_view path, std::string_view text);

// What the model is read for. A netlist read only to be analysed is built straight into the
// model without wire segments (the same parts, nodes and branches) and without the layout's
// description between them, trusting its own layout instead of checking it as a circuit file.
// A circuit file is always checked in full. A netlist read for its equations alone becomes no
// model at all, only the flat circuit the analysis reads (BuildFlatNetlist), and keeps the
// netlist's names of its parts and nodes only when asked to (EquationsAndNames).
enum class LoadPurpose { Drawing, AnalysisOnly, EquationsOnly, EquationsAndNames };

// Reads a circuit file or a netlist into a new model. A netlist may be larger than the canvas.
// Errors are one line: "FILE: where: what".
std::variant<LoadedCircuit, std::string> LoadCircuitFile(
    const std::string& path, LoadPurpose purpose = LoadPurpose::Drawing);
std::variant<LoadedCircuit, std::string> LoadCircuitFromText(
    const std::string& path, std::string_view text, LoadPurpose purpose = LoadPurpose::Drawing);

// Saves the model atomically; returns an empty text on success, otherwise "FILE: what".
std::string SaveCircuitFile(const std::string& path, const Circuit& circuit);

}  // namespace kes
