#pragma once

#include <string_view>

namespace kes::cli {

// Qt's libraries take longer to load than a whole small analysis, so kestrelion-cli links none:
// the commands that draw (render, typeset) are handed, with the whole command line, to the
// kestrelion-cli-draw beside it. Returns only when there is none to run, with the exit status.
int HandOverToDrawHelper(std::string_view command, char** argv);

// The same for the commands that solve (solve, tf), in a program without the solver's libraries:
// handed to the kestrelion-cli-solve beside it.
int HandOverToSolveHelper(std::string_view command, char** argv);

}  // namespace kes::cli
