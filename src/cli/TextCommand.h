#pragma once

#include <string>
#include <vector>

#include "CliTexts.h"

namespace kes::cli {

// `text KEY`: prints the text of one key in the chosen language. Exit status 1 when the key has
// no text, 2 for a usage error.
int RunTextCommand(CliTexts& texts, const std::vector<std::string>& args);

}  // namespace kes::cli
