#pragma once

#include <string>
#include <vector>

#include "CliTexts.h"

namespace kes::cli {

// `analyse [--dc] [--numeric] [--format script|equations|json] FILE`. Exit status 0 on success,
// 1 when the analysis refused the circuit (its message on standard error), 2 for usage errors
// and unreadable or invalid files.
int RunAnalyseCommand(CliTexts& texts, const std::vector<std::string>& args);

}  // namespace kes::cli
