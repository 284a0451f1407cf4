// kestrelion-cli: the headless front end of Kestrelion.
#include <iostream>

#include <string>
#include <string_view>
#include <vector>
#include "TypesetCommand.h"
#include "shell/Version.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: kestrelion-cli [--help] [--version] COMMAND [ARGS...]\n"
    "\n"
    "Extracts the node equations of an electric circuit and writes the MATLAB script\n"
    "that solves them.\n"
    "\n"
    "Options:\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    std::cout << kUsage;
    return 0;
  }
  if (args[0] == "--version") {
    std::cout << "kestrelion-cli " << kes::Version() << "\n";
    return 0;
  }
  if (args[0] == "typeset") return kes::cli::RunTypeset(args, argc, argv);
  std::cerr << "kestrelion-cli: unknown command '" << args[0] << "' (try --help)\n";
  return 2;
}
