#pragma once

#include <string>
#include <vector>

namespace kes::cli {

// `convert IN OUT`: reads a netlist (or a circuit file) and saves it as a circuit file.
// Exit status 0 on success, 2 for usage errors, unreadable or invalid input, a netlist too
// large for the canvas and a file that cannot be written.
int RunConvertCommand(const std::vector<std::string>& args);

}  // namespace kes::cli
