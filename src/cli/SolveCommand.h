#pragma once

#include <string>
#include <vector>

#include "CliTexts.h"

namespace kes::cli {

// `solve [--dc] [--numeric] [--poles] [--time] [--digits N] [--only NAME,...] [--max-seconds N]
// [--max-memory MB] [--max-terms N] [--format text|json] FILE`: the exact value of every unknown
// of the equation list (or of those named by --only). Exit status as `analyse`: 0 solved, 1 the
// analysis or the solver refused (the message on standard error), 2 usage errors, unreadable or
// invalid files and output that could not be written, 4 the values were written but some
// unknowns are left undetermined; and 5 a limit was passed (time, memory, or the estimated size
// of the expanded answer: nothing is written), 6 solved, but a diode or transistor breaks the
// mode chosen for it (each named on standard error).
int RunSolveCommand(CliTexts& texts, const std::vector<std::string>& args);

}  // namespace kes::cli
