#pragma once

#include <string>
#include <vector>

namespace kes::cli {

// `typeset "EQUATION" OUT.png`: writes the typeset picture; parse messages go to standard error.
int RunTypeset(const std::vector<std::string>& args, int argc, char** argv);

}  // namespace kes::cli
