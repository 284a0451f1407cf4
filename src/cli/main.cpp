// kestrelion-cli: the headless front end of Kestrelion.
#include <iostream>

#include <string>
#include <string_view>
#include <vector>
#include "CliTexts.h"
#include "TextCommand.h"
#include "TypesetCommand.h"
#include "shell/Version.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: kestrelion-cli [--help] [--version] [--lang ID] COMMAND [ARGS...]\n"
    "\n"
    "Extracts the node equations of an electric circuit and writes the MATLAB script\n"
    "that solves them.\n"
    "\n"
    "Options:\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "  --lang ID   language of the texts, from LANGUAGE/LANGUAGE.INI (default: en)\n"
    "\n"
    "Commands:\n"
    "  text KEY    print the text of KEY in the chosen language\n";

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
  std::string lang = "en";
  if (args[0] == "--lang" || args[0].starts_with("--lang=")) {
    const bool separate = args[0] == "--lang";
    if (separate && args.size() > 1) lang = args[1];
    if (!separate) lang = args[0].substr(7);
    if (lang.empty() || (separate && args.size() < 2)) {
      std::cerr << "kestrelion-cli: --lang needs a language identifier\n";
      return 2;
    }
    args.erase(args.begin(), args.begin() + (separate ? 2 : 1));
    if (args.empty()) {
      std::cerr << kUsage;
      return 2;
    }
  }
  kes::cli::CliTexts texts(lang);
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "text") return kes::cli::RunTextCommand(texts, rest);
  if (args[0] == "typeset") return kes::cli::RunTypeset(args, argc, argv);
  std::cerr << "kestrelion-cli: unknown command '" << args[0] << "' (try --help)\n";
  return 2;
}
