#pragma once

#include <string>

namespace kes {

// Whether a key typed into a box of the properties dialog is accepted. Box 0 is the name box,
// boxes 1.. the value boxes. `key` is the typed character (8 for backspace).
bool AcceptPropertyKey(bool formulaPart, int box, const std::string& boxText, char32_t key);

}  // namespace kes
