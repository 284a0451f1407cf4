#pragma once

#include <string>
#include <vector>

#include "CliTexts.h"

namespace kes::cli {

// kestrelion-cli tf: the transfer function between a source and an output, or an impedance,
// with its poles, zeros and frequency response.
int RunTfCommand(CliTexts& texts, const std::vector<std::string>& args);

}  // namespace kes::cli
