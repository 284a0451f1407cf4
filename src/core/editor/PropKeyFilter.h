#pragma once

#include <string>
#include <string_view>

namespace kes {

// Whether a key typed into a box of the properties dialog is accepted. Box 0 is the name box,
// boxes 1.. the value boxes. `key` is the typed character (8 for backspace).
bool AcceptPropertyKey(bool formulaPart, int box, const std::string& boxText, char32_t key);

// Whether a value box (1..) may change from `before` to `after`, however the text arrived
// (typed, pasted, dropped): what was inserted must be characters the box accepts as keys (those
// of a number with its scale and unit letters). Taking text away is always accepted.
// The name box is checked when the dialog confirms (a pasted name is trimmed there).
bool AcceptPropertyEdit(bool formulaPart, int box, std::string_view before, std::string_view after);

}  // namespace kes
