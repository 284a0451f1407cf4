#pragma once

#include <string>
#include <vector>

#include "CliTexts.h"

namespace kes::cli {

// `solve [--dc] [--numeric] [--format text|json] FILE`: the exact value of every unknown of the
// equation list. Exit status as `analyse`: 0 solved, 1 the analysis or the solver refused (the
// message on standard error), 2 usage errors, unreadable or invalid files and output that could
// not be written, 4 the values were written but some unknowns are left undetermined.
int RunSolveCommand(CliTexts& texts, const std::vector<std::string>& args);

}  // namespace kes::cli
