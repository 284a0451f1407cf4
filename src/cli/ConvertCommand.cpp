/*
 * Turns a netlist or circuit file into a circuit file in one pass, loading for the canvas and then
 * saving, with status 2 for each failure.
 */
#include "ConvertCommand.h"

#include <iostream>

#include "CanvasCircuit.h"
#include "model/Circuit.h"

namespace kes::cli {

int RunConvertCommand(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) {
    std::cerr << "kestrelion-cli: usage: kestrelion-cli convert FILE.cir OUT.kcir\n";
    return 2;
  }
  std::optional<LoadedCircuit> circuit = LoadCircuitForCanvas(args[0], "converted");
  if (!circuit) return 2;
  // An empty text from SaveCircuitFile means success.
  if (std::string error = SaveCircuitFile(args[1], *circuit->circuit); !error.empty()) {
    std::cerr << "kestrelion-cli: " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace kes::cli
