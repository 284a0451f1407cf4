#pragma once

#include <nlohmann/json.hpp>

#include "fileformat/CircuitSource.h"

namespace kes::cli {

// The "nodes" and "parts" members that every JSON output of kestrelion-cli carries, with their
// "netlist" names for an import, so that callers map unknowns to nets and parts alike.
void AddNodesAndParts(nlohmann::ordered_json& out, const LoadedCircuit& circuit);

}  // namespace kes::cli
