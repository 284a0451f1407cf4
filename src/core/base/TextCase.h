#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kes {

// Keys, class names and mode values are compared without regard to case. Only ASCII letters fold:
// names are restricted to ASCII, and other bytes must compare as they are.
constexpr char FoldChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string FoldCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldChar(c);
  return out;
}

// Bytes that differ fold alike only when they differ in the case bit alone and are letters: most
// keys compared are spelt alike, and each byte then costs one comparison.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i];
    const char y = b[i];
    if (x == y) continue;
    const char lower = static_cast<char>(x | 0x20);
    if ((x ^ y) != 0x20 || lower < 'a' || lower > 'z') return false;
  }
  return true;
}

// FNV-1a over the folded bytes, its high bits mixed into the low ones that tables index by:
// texts equal without regard to case hash alike.
constexpr std::uint64_t HashNoCase(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(FoldChar(c));
    h *= 1099511628211ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  return h ^ (h >> 33);
}

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace kes
