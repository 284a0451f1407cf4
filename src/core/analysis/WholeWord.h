#pragma once

#include <cstdint>
#include <string_view>

namespace kes {

// Letters (accented ones included: any byte of a multi-byte character), digits and "_".
inline bool IsNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
         u >= 0x80;
}

// 1-based position of the first occurrence of name in text, ignoring case, that is neither
// preceded nor followed by a name character; 0 when there is none.
std::int32_t FindWholeWord(std::string_view text, std::string_view name);

}  // namespace kes
