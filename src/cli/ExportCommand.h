#pragma once

#include <string>
#include <vector>

#include "CliTexts.h"

namespace kes::cli {

// `export [--equations] [--dc] [--numeric] [--unknown NAME] [--scale 1|2|4] FILE OUT`, the
// format chosen by OUT's extension: .svg .pdf .png the schematic (or with --equations the
// equation list), .tex .mml the equation list, .cir a SPICE netlist. --unknown keeps the one
// equation that solves NAME; --scale enlarges a PNG. Written atomically. Exit status 0 done,
// 1 the analysis or the netlist refused the circuit (named on standard error) or the output
// could not be written, 2 bad usage or an unreadable file, 3 a drawing format in a build
// without Qt.
int RunExportCommand(CliTexts& texts, const std::vector<std::string>& args, int argc, char** argv);

}  // namespace kes::cli
