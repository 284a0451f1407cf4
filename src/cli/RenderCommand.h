#pragma once

#include <string>
#include <vector>

#include "CliTexts.h"

namespace kes::cli {

// `render FILE OUT.png [--copy]`: the picture of a circuit as the canvas shows it (grid and all),
// or with --copy the picture that copying the schematic makes.
int RunRenderCommand(CliTexts& texts, const std::vector<std::string>& args, int argc, char** argv);

}  // namespace kes::cli
