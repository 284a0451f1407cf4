#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/TextCase.h"

namespace kes {

// Negative, zero or positive, character by character on case-folded characters; bytes other
// than ASCII letters compare as themselves, which keeps the order stable.
int CompareNoCase(std::string_view a, std::string_view b);
// First position at or after from of needle in text, ignoring case; npos when absent.
std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from = 0);

struct LessNoCase {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareNoCase(a, b) < 0; }
};

}  // namespace kes
