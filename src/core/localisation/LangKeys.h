#pragma once

#include <string_view>
#include <vector>

namespace kes {

// Every text key the program asks the language file for, each once (keys compare without regard
// to case). A key added to the program must be added here and to every language of the shipped
// file; a test holds the two together.
const std::vector<std::string_view>& AllLangKeys();

}  // namespace kes
