#pragma once

#include <string>
#include <vector>

#include "CliTexts.h"

namespace kes::cli {

// `analyse [--dc] [--numeric] [--format script|equations|json]
// [--target classic|matlab|octave|sympy] FILE`, the script written for the target (classic by
// default). Exit status 0 on success,
// 1 when the analysis refused the circuit (its message on standard error), 2 for usage errors
// and unreadable or invalid files, 4 when the output was written but the equations do not
// determine every unknown (the warning on standard error).
int RunAnalyseCommand(CliTexts& texts, const std::vector<std::string>& args);

}  // namespace kes::cli
