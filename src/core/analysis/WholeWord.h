#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kes {

namespace whole_word_detail {

constexpr std::array<bool, 256> NameChars() {
  std::array<bool, 256> table{};
  for (int u = 0; u < 256; ++u) {
    table[static_cast<std::size_t>(u)] = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                                         (u >= '0' && u <= '9') || u == '_' || u >= 0x80;
  }
  return table;
}
// One lookup per character: the word index reads every character of every equation.
inline constexpr std::array<bool, 256> kNameChars = NameChars();

}  // namespace whole_word_detail

// Letters (accented ones included: any byte of a multi-byte character), digits and "_".
inline bool IsNameChar(char c) {
  return whole_word_detail::kNameChars[static_cast<unsigned char>(c)];
}

// 1-based position of the first occurrence of name in text, ignoring case, that is neither
// preceded nor followed by a name character; 0 when there is none.
std::int32_t FindWholeWord(std::string_view text, std::string_view name);

}  // namespace kes
