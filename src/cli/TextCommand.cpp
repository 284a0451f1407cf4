#include "TextCommand.h"

#include <iostream>

namespace kes::cli {

int RunTextCommand(CliTexts& texts, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::cerr << "kestrelion-cli: usage: kestrelion-cli [--lang ID] text KEY\n";
    return 2;
  }
  const auto text = texts.Source().Find(args[0]);
  if (!text) {
    std::cerr << "kestrelion-cli: no text for key '" << args[0] << "' in language '"
              << texts.LanguageID() << "'\n";
    return 1;
  }
  // The file's line breaks are carriage returns; a terminal wants line feeds.
  std::string out = *text;
  for (char& c : out) {
    if (c == '\r') c = '\n';
  }
  std::cout << out << "\n";
  return 0;
}

}  // namespace kes::cli
