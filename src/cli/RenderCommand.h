#pragma once

#include <string>
#include <vector>

#include "CliTexts.h"

#ifdef KES_CLI_HAS_QT
class QImage;
#endif

namespace kes::cli {

// `render FILE OUT.png [--copy]`: the picture of a circuit as the canvas shows it (grid and all),
// or with --copy the picture that copying the schematic makes.
int RunRenderCommand(CliTexts& texts, const std::vector<std::string>& args, int argc, char** argv);

#ifdef KES_CLI_HAS_QT
// Encodes `picture` as PNG in memory and writes it as circuit files are written, so that a failed
// write leaves any earlier picture whole. Returns what went wrong, or an empty text.
std::string WritePicturePng(const QImage& picture, const std::string& path);
#endif

}  // namespace kes::cli
