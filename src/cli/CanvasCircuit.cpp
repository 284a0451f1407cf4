/*
 * Turns a failed load or an oversized netlist into a line on standard error and an empty result,
 * so callers need only test the optional.
 */
#include "CanvasCircuit.h"

#include <iostream>
#include <variant>

#include "model/Geometry.h"

namespace kes::cli {

std::optional<LoadedCircuit> LoadCircuitForCanvas(const std::string& file,
                                                  std::string_view purpose) {
  auto loaded = LoadCircuitFile(file);
  if (auto* error = std::get_if<std::string>(&loaded)) {
    std::cerr << "kestrelion-cli: " << *error << "\n";
    return std::nullopt;
  }
  LoadedCircuit& circuit = std::get<LoadedCircuit>(loaded);
  if (circuit.import) {
    for (const auto& note : circuit.import->notes)
      std::cerr << "kestrelion-cli: " << file << ": " << note << "\n";
    // The notes are already printed by now, so a refused netlist still shows them.
    if (!circuit.import->fitsCanvas) {
      std::cerr << "kestrelion-cli: " << file << ": the netlist's "
                << circuit.import->circuit.parts.size() << " parts do not fit on the "
                << kCanvasWidth << " x " << kCanvasHeight << " canvas; it can be analysed but not "
                << purpose << "\n";
      return std::nullopt;
    }
  }
  // circuit is a reference into loaded, so without the move this would ask for a copy.
  return std::move(circuit);
}

}  // namespace kes::cli
