#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fileformat/CircuitSource.h"

namespace kes::cli {

// Loads a circuit file or netlist that must lie on the canvas (to be drawn or saved as a circuit
// file). Import notes and errors go to standard error; a netlist too large for the canvas is
// refused with a line saying it "can be analysed but not <purpose>".
std::optional<LoadedCircuit> LoadCircuitForCanvas(const std::string& file,
                                                  std::string_view purpose);

}  // namespace kes::cli
