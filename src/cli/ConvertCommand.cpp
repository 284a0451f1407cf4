#include "ConvertCommand.h"

#include <iostream>

#include "fileformat/CircuitSource.h"
#include "shell/Context.h"

namespace kes::cli {

int RunConvertCommand(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) {
    std::cerr << "kestrelion-cli: usage: kestrelion-cli convert FILE.cir OUT.kcir\n";
    return 2;
  }
  auto loaded = LoadCircuitFile(args[0]);
  if (auto* error = std::get_if<std::string>(&loaded)) {
    std::cerr << "kestrelion-cli: " << *error << "\n";
    return 2;
  }
  LoadedCircuit& circuit = std::get<LoadedCircuit>(loaded);
  if (circuit.import) {
    for (const auto& note : circuit.import->notes)
      std::cerr << "kestrelion-cli: " << args[0] << ": " << note << "\n";
    if (!circuit.import->fitsCanvas) {
      std::cerr << "kestrelion-cli: " << args[0] << ": the netlist's "
                << circuit.import->circuit.parts.size()
                << " parts do not fit on the 1153 x 865 canvas; it can be analysed but not "
                   "converted\n";
      return 2;
    }
  }
  if (std::string error = SaveCircuitFile(args[1], *circuit.context); !error.empty()) {
    std::cerr << "kestrelion-cli: " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace kes::cli
